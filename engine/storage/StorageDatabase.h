#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine
{
// The one SQLite file behind the save store and the preference store. Opening
// never fails: a corrupt file is moved aside and a fresh one started, and a
// file that cannot be written at all leaves the stores working in memory. Each
// write is its own transaction, committed before the call returns.
class StorageDatabase
{
public:
    struct SaveRow
    {
        std::string type;
        std::string value;
    };
    using SaveRows = std::map<std::string, SaveRow, std::less<>>;
    using PreferenceRows = std::map<std::string, int, std::less<>>;

    static constexpr std::string_view FileName = "longshot.db";

    // Opens (or creates) FileName inside the directory, which must exist.
    static std::shared_ptr<StorageDatabase> Open(const std::filesystem::path& directory);
    // A database that lives and dies with the process (tests, fallback).
    static std::shared_ptr<StorageDatabase> OpenInMemory();

    ~StorageDatabase();
    StorageDatabase(const StorageDatabase&) = delete;
    StorageDatabase& operator=(const StorageDatabase&) = delete;

    // False when the values only live in memory (in-memory mode or fallback).
    bool IsPersistent() const { return _persistent; }
    // The database file; empty in memory.
    const std::filesystem::path& File() const { return _file; }
    // What the player should be told about the opening: a damaged file kept
    // aside, or progress kept in memory only. Empty when all went well.
    const std::string& Notice() const { return _notice; }

    // Everything stored when the database was opened. Each store takes its
    // rows once and keeps them in memory from then on; one store of each
    // kind per database.
    SaveRows TakeSaves();
    PreferenceRows TakePreferences();

    // False (with the reason logged) when the value could not be committed.
    bool WriteSave(std::string_view key, std::string_view type, std::string_view value);
    bool WritePreference(std::string_view key, int value);

private:
    enum class OpenOutcome
    {
        Ok,
        Corrupt,  // the file is there but is not a readable database: move it aside
        Unusable, // the file cannot be opened for writing: work in memory
    };

    StorageDatabase() = default;
    OpenOutcome TryOpen(const std::string& target, int flags, std::string& reason);
    OpenOutcome Configure(std::string& reason);
    OpenOutcome CheckLayout(std::string& reason);
    OpenOutcome ReadRows(std::string& reason);
    void ReadAgain(const char* what);
    bool PrepareWrites(std::string& reason);
    bool CopyFrom(const std::filesystem::path& file);
    bool Commit(sqlite3_stmt* statement, std::string_view key);
    void Close();

    sqlite3* _db = nullptr;
    sqlite3_stmt* _writeSave = nullptr;
    sqlite3_stmt* _writePreference = nullptr;
    std::filesystem::path _file;
    bool _persistent = false;
    bool _savesTaken = false;
    bool _preferencesTaken = false;
    std::string _notice;
    SaveRows _saves;
    PreferenceRows _preferences;
};
} // namespace Engine
