#pragma once

#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"

#include <filesystem>
#include <string>

namespace Engine
{
// The process's save store and preference store over one database. The
// program opens it once at start-up, before any scene; components reach the
// stores through Saves() and Preferences(). Used before Open, the stores work
// in memory. Reopening replaces both stores, so references to the old ones
// must not be kept across it (tests reopen between cases).
class Storage
{
public:
    // Opens the database in the directory; an empty path (no data directory
    // could be found) keeps progress in memory with an error logged. One
    // running game owns a data folder: the folder is locked until the stores
    // are reset or reopened, and while another process holds it this returns
    // false, leaves the stores in memory and says why in Notice().
    static bool Open(const std::filesystem::path& directory);
    // The lock file that marks a data folder as in use.
    static constexpr const char* LockFileName = "longshot.lock";
    static void OpenInMemory();
    // Drops both stores; the next use starts an empty in-memory pair.
    static void Reset();

    static SaveStore& Saves();
    static PreferenceStore& Preferences();
    static bool IsPersistent();
    // For the player: what went wrong opening the saves, or empty.
    static const std::string& Notice();

private:
    static void Install(std::shared_ptr<StorageDatabase> database, std::string notice);
};
} // namespace Engine
