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
// write is its own transaction, committed before the call returns, unless a
// transaction is open (BeginTransaction): then the writes commit together at
// its end.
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

    // The writes until the matching EndTransaction commit as one. Pairs nest:
    // only the outermost End commits. A write that fails inside one rolls the
    // whole transaction back (the disk keeps none of it) and the rest of its
    // writes are skipped; EndTransaction then returns false.
    void BeginTransaction();
    bool EndTransaction();
    bool InTransaction() const { return _transactionDepth > 0; }

    // For tests of what a kill leaves on disk. The Nth write from now (1 is
    // the next; a write is one saved value or one commit of a transaction)
    // does not happen:
    //   Drop: the database is closed at that moment as a killed process would
    //         leave it (nothing uncommitted kept, the log left in place) and
    //         every later write fails; the process goes on.
    //   Kill: the process kills itself with SIGKILL (for a forked child).
    // 0 disarms.
    enum class FailPoint
    {
        Drop,
        Kill,
    };
    void ArmFailPoint(int nthWrite, FailPoint kind = FailPoint::Drop);
    // True once an armed fail point went off.
    bool FailPointHit() const { return _failPointHit; }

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
    bool Execute(const char* sql, const char* what);
    // False when the fail point goes off at this write.
    bool PassFailPoint();
    void Close();

    sqlite3* _db = nullptr;
    sqlite3_stmt* _writeSave = nullptr;
    sqlite3_stmt* _writePreference = nullptr;
    std::filesystem::path _file;
    bool _persistent = false;
    bool _savesTaken = false;
    bool _preferencesTaken = false;
    int _transactionDepth = 0;
    bool _transactionOpen = false;   // BEGIN succeeded and nothing rolled it back
    bool _transactionFailed = false; // a write failed: the rest is skipped
    int _failPointCountdown = 0;
    FailPoint _failPoint = FailPoint::Drop;
    bool _failPointHit = false;
    std::string _notice;
    SaveRows _saves;
    PreferenceRows _preferences;
};
} // namespace Engine
