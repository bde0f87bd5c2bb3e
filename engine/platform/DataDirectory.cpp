/*
 * Decides where the player's files are kept and makes sure that directory exists. Prepare runs
 * Resolve, which picks a path without touching the disk's contents, and then Ensure, which creates
 * it. An empty path is the sign of failure between the two.
 */
#include "engine/platform/DataDirectory.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace Engine
{
namespace
{
constexpr const char* AppFolder = "longshot";

// An unset variable and an empty one both come back empty, so callers treat them alike. The null
// check is needed because a std::string cannot be built from a null pointer.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::filesystem::path HomeDirectory()
{
    const std::string home = Environment("HOME");
    if (!home.empty())
        return home;
    // A service account may run without HOME; the password database still knows.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return {};
}
} // namespace

std::filesystem::path DataDirectory::Resolve(const std::string& overridePath)
{
    // A relative override is taken from the current working directory and fixed as absolute now,
    // so a later change of directory does not move it.
    if (!overridePath.empty())
        return std::filesystem::absolute(overridePath);

    // The base directory rules say a relative XDG_DATA_HOME is to be ignored.
    const std::filesystem::path xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.is_absolute())
        return xdg / AppFolder;

    const std::filesystem::path home = HomeDirectory();
    if (home.empty())
    {
        Log::Error("No home directory is known (HOME is not set); pass --data-dir to choose where progress "
                   "is kept.");
        return {};
    }
    return home / ".local" / "share" / AppFolder;
}

bool DataDirectory::Ensure(const std::filesystem::path& directory)
{
    // Resolve has already logged the reason for an empty path, so no second message is written.
    if (directory.empty())
        return false;
    std::error_code ec;
    if (std::filesystem::is_directory(directory, ec))
        return true;
    // Something that is not a directory holds the name; checking here gives a clearer message than
    // the failed creation would.
    if (std::filesystem::exists(directory, ec))
    {
        Log::Error("The data directory {} exists but is not a directory.", directory.string());
        return false;
    }
    std::filesystem::create_directories(directory, ec);
    // The error code is tested rather than the return value, which is also false when the
    // directory was already there.
    if (ec)
    {
        Log::Error("Could not create the data directory {}: {}", directory.string(), ec.message());
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> DataDirectory::Prepare(const std::string& overridePath)
{
    std::filesystem::path directory = Resolve(overridePath);
    if (!Ensure(directory))
        return std::nullopt;
    return directory;
}
} // namespace Engine
