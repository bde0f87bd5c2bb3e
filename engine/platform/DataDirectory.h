#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine
{
// Where the player's own files live (saves, analytics logs, remote settings):
// the --data-dir given on the command line, else $XDG_DATA_HOME/longshot,
// else ~/.local/share/longshot.
class DataDirectory
{
public:
    // The directory to use; empty (with an error logged) when no home can be
    // found. An empty overridePath means none was given.
    static std::filesystem::path Resolve(const std::string& overridePath = {});
    // Creates the directory and its parents when missing. False, with the
    // reason logged, when it cannot be created or is not a directory.
    static bool Ensure(const std::filesystem::path& directory);
    // Resolve then Ensure: the ready directory, or nothing.
    static std::optional<std::filesystem::path> Prepare(const std::string& overridePath = {});
};
} // namespace Engine
