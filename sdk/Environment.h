#pragma once

#include <filesystem>
#include <string>

namespace Sdk
{
// What the SDK stand-ins know about the device: where they keep their files
// (the game's data directory), which platform they pretend to run on and the
// application's build. The program fills it in at start-up.
class Environment
{
public:
    // Empty means "no files": events are kept in memory only.
    static void SetDataDirectory(std::filesystem::path directory);
    static const std::filesystem::path& DataDirectory();

    // "Android", "iOS" or "Desktop"; the stand-ins behave like their mobile
    // counterparts on Android, which is also the default.
    static void SetPlatform(std::string platform);
    static const std::string& Platform();
    static bool IsIOS() { return Platform() == "iOS"; }

    static void SetApplicationVersion(std::string version);
    static const std::string& ApplicationVersion();

    // Back to the defaults (tests).
    static void Reset();
};
} // namespace Sdk
