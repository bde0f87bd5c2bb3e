#include "engine/storage/StorageDatabase.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <sqlite3.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Engine
{
namespace
{
constexpr const char* Schema = "CREATE TABLE IF NOT EXISTS saves("
                               "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value TEXT NOT NULL);"
                               "CREATE TABLE IF NOT EXISTS preferences("
                               "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";

constexpr const char* WriteSaveSql =
    "INSERT INTO saves(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* WritePreferenceSql = "INSERT INTO preferences(key, value) VALUES(?1, ?2) "
                                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// The companions SQLite keeps next to a database; they hold committed data
// (the write-ahead log) and must travel with the file.
constexpr const char* Companions[] = {"-wal", "-shm", "-journal"};

bool IsCorruption(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || code == SQLITE_IOERR_SHORT_READ;
}

std::string Describe(sqlite3* db, int code)
{
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return text + " (code " + std::to_string(code) + ")";
}

// SQLite URIs need every character outside the unreserved set escaped, or a
// '?' or '#' in the player's path would be read as URI syntax.
std::string FileUri(const std::filesystem::path& file, std::string_view query)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string())
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (plain)
        {
            uri += static_cast<char>(c);
            continue;
        }
        uri += '%';
        uri += Hex[c >> 4];
        uri += Hex[c & 0xf];
    }
    uri += query;
    return uri;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix)
{
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

std::string Timestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Renames the database and its companions to <file>.corrupt-<time>[-n]; the
// player's data is never deleted, only put where the game no longer reads it.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& kept, std::string& error)
{
    std::error_code ec;
    const std::string stamp = ".corrupt-" + Timestamp();
    kept = WithSuffix(file, stamp);
    for (int n = 2; std::filesystem::exists(kept, ec); ++n)
        kept = WithSuffix(file, stamp + "-" + std::to_string(n));

    std::filesystem::rename(file, kept, ec);
    if (ec)
    {
        error = ec.message();
        return false;
    }
    for (const char* companion : Companions)
    {
        const auto from = WithSuffix(file, companion);
        if (!std::filesystem::exists(from, ec))
            continue;
        std::filesystem::rename(from, WithSuffix(kept, companion), ec);
        if (ec)
            Log::Error("Could not move {} aside with its database: {}", from.string(), ec.message());
    }
    return true;
}

// A byte-for-byte copy at <file>.corrupt-<time>[-n]; empty when none could
// be made.
std::filesystem::path KeepCopy(const std::filesystem::path& file)
{
    std::error_code ec;
    const std::string stamp = ".corrupt-" + Timestamp();
    std::filesystem::path kept = WithSuffix(file, stamp);
    for (int n = 2; std::filesystem::exists(kept, ec); ++n)
        kept = WithSuffix(file, stamp + "-" + std::to_string(n));
    if (!std::filesystem::copy_file(file, kept, ec) || ec)
        return {};
    return kept;
}

// A zero-length file with no log beside it holds nothing SQLite would read
// back. The game never leaves one (see CreateDatabase), so it is kept aside
// like any other damaged file and the cause can be looked into.
bool IsEmptyFile(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) != 0 || ec)
        return false;
    const auto wal = WithSuffix(file, "-wal");
    return !std::filesystem::exists(wal, ec) || std::filesystem::file_size(wal, ec) == 0;
}

std::uint32_t BigEndian32(const unsigned char* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
           (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
}

// SQLite's running checksum of the write-ahead log over 8-byte steps.
void WalChecksum(bool bigEndian, const unsigned char* data, std::size_t size, std::uint32_t& s1,
                 std::uint32_t& s2)
{
    for (std::size_t i = 0; i + 8 <= size; i += 8)
    {
        const auto word = [&](std::size_t at)
        {
            const unsigned char* b = data + at;
            return bigEndian ? BigEndian32(b)
                             : std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                                   (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
        };
        s1 += word(i) + s2;
        s2 += word(i + 4) + s1;
    }
}

// SQLite replays the log up to its first frame that fails its checksum and
// silently drops everything after, commits included. A frame of this log
// generation (its salts match the header) after a failing one therefore
// means committed progress is about to be lost; a failing frame at the very
// end is only a write cut short by a kill, which held nothing committed.
// Returns what is wrong, or empty text.
std::string DamagedLog(const std::filesystem::path& wal)
{
    std::ifstream in(wal, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::size_t HeaderSize = 32, FrameHeaderSize = 24;
    if (bytes.size() <= HeaderSize)
        return {};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint32_t magic = BigEndian32(data);
    const std::uint32_t pageSize = BigEndian32(data + 8);
    const bool sizeOk = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    if ((magic & 0xfffffffe) != 0x377f0682 || !sizeOk)
        return "its header is not that of a write-ahead log";
    const bool bigEndian = (magic & 1) != 0;
    std::uint32_t s1 = 0, s2 = 0;
    WalChecksum(bigEndian, data, 24, s1, s2);
    if (s1 != BigEndian32(data + 24) || s2 != BigEndian32(data + 28))
        return "its header fails its checksum, so none of it would be read";
    const std::uint32_t salt1 = BigEndian32(data + 16), salt2 = BigEndian32(data + 20);
    const std::size_t frameSize = FrameHeaderSize + pageSize;
    const auto ofThisLog = [&](std::size_t at)
    { return BigEndian32(data + at + 8) == salt1 && BigEndian32(data + at + 12) == salt2; };
    std::size_t frame = 0;
    for (std::size_t at = HeaderSize; at + frameSize <= bytes.size(); at += frameSize, ++frame)
    {
        if (!ofThisLog(at))
            return {}; // the rest is left over from before the log last started again
        std::uint32_t c1 = s1, c2 = s2;
        WalChecksum(bigEndian, data + at, 8, c1, c2);
        WalChecksum(bigEndian, data + at + FrameHeaderSize, pageSize, c1, c2);
        if (c1 == BigEndian32(data + at + 16) && c2 == BigEndian32(data + at + 20))
        {
            s1 = c1;
            s2 = c2;
            continue;
        }
        for (std::size_t later = at + frameSize; later + FrameHeaderSize <= bytes.size(); later += frameSize)
            if (ofThisLog(later))
                return fmt::format("frame {} fails its checksum and the frames after it would be dropped",
                                   frame + 1);
        return {};
    }
    return {};
}

// What is wrong when the database or one of its companions is there but is
// no plain file: SQLite would wait on a pipe for ever, and a folder or a
// device is nothing it could keep progress in. Empty when all is plain.
std::string NotAPlainFile(const std::filesystem::path& file)
{
    namespace fs = std::filesystem;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    {
        const fs::path candidate = WithSuffix(file, suffix);
        std::error_code ec;
        const fs::file_status status = fs::status(candidate, ec);
        if (!fs::exists(status) || fs::is_regular_file(status))
            continue;
        const char* kind = fs::is_fifo(status)        ? "a named pipe"
                           : fs::is_directory(status) ? "a folder"
                           : fs::is_socket(status)    ? "a socket"
                           : fs::is_block_file(status) || fs::is_character_file(status)
                               ? "a device"
                               : "not a regular file";
        return candidate.string() + " is " + kind;
    }
    return {};
}

// A new database is built under a name of its own and linked into place, so
// the game's file is never seen half-made: a kill during the very first start
// leaves either no file or a complete empty one. An empty or partial file
// under the real name therefore always means outside damage. The building
// name is unique to this attempt, so two copies starting at once never delete
// each other's file, and the link never replaces a database another copy put
// there first: then that one is used.
bool CreateDatabase(const std::filesystem::path& file, std::string& reason)
{
    std::string pattern = file.string() + ".new-XXXXXX";
    const int made = mkstemp(pattern.data());
    if (made < 0)
    {
        reason = std::string("cannot create a file in the folder (") + std::strerror(errno) + ")";
        return false;
    }
    // mkstemp makes it private to us; SQLite would have made it 0644, and the
    // database keeps the permissions it always had.
    fchmod(made, 0644);
    close(made);
    const std::filesystem::path building = pattern;
    std::error_code ec;
    const auto discard = [&]
    {
        std::filesystem::remove(building, ec);
        for (const char* companion : Companions)
            std::filesystem::remove(WithSuffix(building, companion), ec);
    };

    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(building.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_exec(db, (std::string("PRAGMA journal_mode=WAL;") + Schema).c_str(), nullptr, nullptr,
                            nullptr);
    if (code != SQLITE_OK)
        reason = Describe(db, code);
    // Closing folds the log into the file (synced), leaving one complete file.
    if (db && sqlite3_close(db) != SQLITE_OK && code == SQLITE_OK)
    {
        code = SQLITE_IOERR;
        reason = "could not finish the new database";
    }
    if (code != SQLITE_OK)
    {
        discard();
        return false;
    }
    bool linked = link(building.c_str(), file.c_str()) == 0;
    int linkError = linked ? 0 : errno;
    if (!linked && (linkError == EPERM || linkError == EOPNOTSUPP || linkError == ENOSYS))
    {
        // A file system without hard links: a rename, unless a database
        // appeared meanwhile.
        if (std::filesystem::exists(file, ec))
            linkError = EEXIST;
        else
        {
            std::filesystem::rename(building, file, ec);
            linked = !ec;
            linkError = ec.value();
        }
    }
    discard();
    if (!linked && linkError != EEXIST)
    {
        reason = std::string("cannot put the new database in place (") + std::strerror(linkError) + ")";
        return false;
    }
    // Make the new name itself durable.
    if (const int dir = open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY); dir >= 0)
    {
        fsync(dir);
        close(dir);
    }
    return true;
}
} // namespace

StorageDatabase::~StorageDatabase()
{
    Close();
}

void StorageDatabase::Close()
{
    sqlite3_finalize(_writeSave);
    sqlite3_finalize(_writePreference);
    _writeSave = nullptr;
    _writePreference = nullptr;
    if (_db)
        sqlite3_close_v2(_db);
    _db = nullptr;
}

std::shared_ptr<StorageDatabase> StorageDatabase::OpenInMemory()
{
    std::shared_ptr<StorageDatabase> database(new StorageDatabase());
    std::string reason;
    if (database->TryOpen(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, reason) != OpenOutcome::Ok)
        Log::Error("Could not start the in-memory save store: {}", reason);
    return database;
}

std::shared_ptr<StorageDatabase> StorageDatabase::Open(const std::filesystem::path& directory)
{
    const std::filesystem::path file = directory / FileName;
    std::shared_ptr<StorageDatabase> database(new StorageDatabase());
    const std::string path = file.string();
    // Never created here: a new file only appears through CreateDatabase.
    const int flags = SQLITE_OPEN_READWRITE;

    if (const std::string odd = NotAPlainFile(file); !odd.empty())
    {
        // Not ours to move aside or to read: it is left exactly as it is.
        const std::string message = fmt::format(
            "The save database cannot be used: {}. Progress is kept in memory only and will not survive a "
            "restart.",
            odd);
        Log::Error(message);
        auto fallback = OpenInMemory();
        fallback->_notice = message;
        return fallback;
    }

    std::string notice;
    const auto tell = [&notice](const std::string& message)
    {
        Log::Error(message);
        notice += notice.empty() ? message : " " + message;
    };

    std::string reason;
    std::error_code ec;
    // Opening replays the log and drops what it cannot read for good, so a
    // damaged log is copied aside first, exactly as it was found.
    if (const auto wal = WithSuffix(file, "-wal"); std::filesystem::file_size(wal, ec) > 0 && !ec)
        if (const std::string damage = DamagedLog(wal); !damage.empty())
        {
            const auto kept = KeepCopy(wal);
            tell(kept.empty()
                     ? fmt::format("The save log {} is damaged ({}) and no copy of it could be kept; the "
                                   "progress before the damage is read.",
                                   wal.string(), damage)
                     : fmt::format("The save log {} is damaged ({}). It was kept as {}; the progress before "
                                   "the damage is read.",
                                   wal.string(), damage, kept.string()));
        }
    ec.clear();

    OpenOutcome outcome = OpenOutcome::Corrupt;
    if (!std::filesystem::exists(file, ec) && !ec)
        outcome =
            CreateDatabase(file, reason) ? database->TryOpen(path, flags, reason) : OpenOutcome::Unusable;
    else if (IsEmptyFile(file))
        reason = "the file is empty";
    else
        outcome = database->TryOpen(path, flags, reason);

    if (outcome == OpenOutcome::Corrupt)
    {
        std::filesystem::path kept;
        std::string moveError;
        if (!MoveAside(file, kept, moveError))
        {
            tell(fmt::format("The save database {} is damaged ({}) and could not be moved aside ({}); it is "
                             "left untouched and progress is kept in memory only for this session.",
                             path, reason, moveError));
            auto fallback = OpenInMemory();
            fallback->_notice = notice;
            return fallback;
        }
        tell(fmt::format("The save database {} could not be read ({}). It was kept as {} and the game starts "
                         "with fresh progress.",
                         path, reason, kept.string()));
        outcome =
            CreateDatabase(file, reason) ? database->TryOpen(path, flags, reason) : OpenOutcome::Unusable;
    }

    if (outcome == OpenOutcome::Ok)
    {
        database->_file = file;
        database->_persistent = true;
        database->_notice = notice;
        return database;
    }

    tell(fmt::format("The save database {} cannot be written ({}); progress is kept in memory only and will "
                     "not survive a restart.",
                     path, reason));
    auto fallback = OpenInMemory();
    if (std::filesystem::exists(file, ec) && fallback->CopyFrom(file))
        Log::Info("Read {} saved values and {} preferences from {} into memory.", fallback->_saves.size(),
                  fallback->_preferences.size(), path);
    fallback->_notice = notice;
    return fallback;
}

StorageDatabase::OpenOutcome StorageDatabase::TryOpen(const std::string& target, int flags,
                                                      std::string& reason)
{
    Close();
    _saves.clear();
    _preferences.clear();
    const int code = sqlite3_open_v2(target.c_str(), &_db, flags, nullptr);
    if (code != SQLITE_OK)
    {
        reason = Describe(_db, code);
        Close();
        return IsCorruption(code) ? OpenOutcome::Corrupt : OpenOutcome::Unusable;
    }
    sqlite3_extended_result_codes(_db, 1);
    // SQLite quietly opens a file it may not write read-only; every save
    // would then fail, so treat it as a file we cannot use.
    if ((flags & SQLITE_OPEN_READWRITE) && sqlite3_db_readonly(_db, "main") == 1)
    {
        reason = "the file is read-only";
        Close();
        return OpenOutcome::Unusable;
    }
    // Until the file has passed the checks, closing must not fold the log
    // into it: a damaged file is kept aside as it was found.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A second copy of the game may hold the lock for a moment.
    sqlite3_busy_timeout(_db, 200);

    OpenOutcome outcome = Configure(reason);
    if (outcome == OpenOutcome::Ok)
        outcome = ReadRows(reason);
    if (outcome == OpenOutcome::Ok && (flags & SQLITE_OPEN_READWRITE) && !PrepareWrites(reason))
        outcome = OpenOutcome::Unusable;
    if (outcome != OpenOutcome::Ok)
        Close();
    else
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return outcome;
}

StorageDatabase::OpenOutcome StorageDatabase::Configure(std::string& reason)
{
    const auto fail = [&](int code)
    {
        reason = Describe(_db, code);
        return IsCorruption(code) ? OpenOutcome::Corrupt : OpenOutcome::Unusable;
    };

    // Only reads until the file is known to be ours and sound: a damaged or
    // foreign file is kept aside exactly as it was found.
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &statement, nullptr);
    std::string problem;
    while (code == SQLITE_OK || code == SQLITE_ROW)
    {
        code = sqlite3_step(statement);
        if (code != SQLITE_ROW)
            break;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string line = text ? text : "";
        if (line != "ok" && problem.empty())
            problem = line;
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE)
        return fail(code);
    if (!problem.empty())
    {
        reason = "integrity check failed: " + problem;
        return OpenOutcome::Corrupt;
    }

    if (const OpenOutcome layout = CheckLayout(reason); layout != OpenOutcome::Ok)
        return layout;

    // Write-ahead logging: a commit appends to the log and never rewrites the
    // database in place, so a kill at any moment leaves the last commit
    // readable. synchronous=NORMAL syncs at checkpoints rather than at every
    // commit: a crash of the game loses nothing committed, a power cut can
    // lose the last moments of progress but never corrupts the file, and a
    // commit stays far inside the per-save budget.
    statement = nullptr;
    code = sqlite3_prepare_v2(_db, "PRAGMA journal_mode=WAL", -1, &statement, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_step(statement);
    std::string mode =
        code == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)) : "";
    sqlite3_finalize(statement);
    if (code != SQLITE_ROW)
        return fail(code);
    if (mode != "wal" && mode != "memory")
        Log::Warning("The save database runs in journal mode '{}' instead of write-ahead logging.", mode);

    code = sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return fail(code);

    code = sqlite3_exec(_db, Schema, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return fail(code);
    return OpenOutcome::Ok;
}

// Our tables, where present, must have our columns, and nothing else may be
// in the file: anything else is some other program's database.
StorageDatabase::OpenOutcome StorageDatabase::CheckLayout(std::string& reason)
{
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(_db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &statement,
                                  nullptr);
    std::vector<std::string> tables;
    while (code == SQLITE_OK || code == SQLITE_ROW)
    {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE)
    {
        reason = Describe(_db, code);
        return IsCorruption(code) ? OpenOutcome::Corrupt : OpenOutcome::Unusable;
    }
    for (const std::string& table : tables)
    {
        const char* probe = table == "saves"         ? "SELECT key, type, value FROM saves LIMIT 0"
                            : table == "preferences" ? "SELECT key, value FROM preferences LIMIT 0"
                                                     : nullptr;
        statement = nullptr;
        code = probe ? sqlite3_prepare_v2(_db, probe, -1, &statement, nullptr) : SQLITE_ERROR;
        sqlite3_finalize(statement);
        if (code != SQLITE_OK)
        {
            reason = "not a Longshot save database (table '" + table + "' is not one of ours)";
            return OpenOutcome::Corrupt;
        }
    }
    return OpenOutcome::Ok;
}

StorageDatabase::OpenOutcome StorageDatabase::ReadRows(std::string& reason)
{
    const auto fail = [&](sqlite3_stmt* statement, int code)
    {
        reason = Describe(_db, code);
        sqlite3_finalize(statement);
        // A readable SQLite file whose tables are not ours is as useless to
        // the game as a damaged one, and just as worth keeping.
        return IsCorruption(code) || (code & 0xff) == SQLITE_ERROR ? OpenOutcome::Corrupt
                                                                   : OpenOutcome::Unusable;
    };

    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM saves", -1, &statement, nullptr);
    if (code != SQLITE_OK)
        return fail(statement, code);
    while ((code = sqlite3_step(statement)) == SQLITE_ROW)
    {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
        if (!key || !type || !value)
            continue;
        _saves[key] = SaveRow{type, value};
    }
    if (code != SQLITE_DONE)
        return fail(statement, code);
    sqlite3_finalize(statement);

    statement = nullptr;
    code = sqlite3_prepare_v2(_db, "SELECT key, value FROM preferences", -1, &statement, nullptr);
    if (code != SQLITE_OK)
        return fail(statement, code);
    while ((code = sqlite3_step(statement)) == SQLITE_ROW)
    {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (!key)
            continue;
        const sqlite3_int64 value = sqlite3_column_int64(statement, 1);
        if (sqlite3_column_type(statement, 1) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX)
        {
            Log::Warning("The stored preference \"{}\" is not a whole number; its default is used.", key);
            continue;
        }
        _preferences[key] = static_cast<int>(value);
    }
    if (code != SQLITE_DONE)
        return fail(statement, code);
    sqlite3_finalize(statement);
    return OpenOutcome::Ok;
}

bool StorageDatabase::PrepareWrites(std::string& reason)
{
    int code = sqlite3_prepare_v2(_db, WriteSaveSql, -1, &_writeSave, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_prepare_v2(_db, WritePreferenceSql, -1, &_writePreference, nullptr);
    if (code == SQLITE_OK)
        return true;
    reason = Describe(_db, code);
    return false;
}

// Copies the database and its log into a fresh folder of our own under the
// temporary directory, reads the copy with `read` and removes the folder.
static bool CopyThroughPrivateFolder(const std::filesystem::path& file,
                                     const std::function<bool(const std::string& uri)>& read)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "longshot-read-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return false;
    const std::filesystem::path folder = pattern;
    const std::filesystem::path copy = folder / file.filename();
    std::error_code ec;
    bool readOk = false;
    if (std::filesystem::copy_file(file, copy, ec) &&
        std::filesystem::copy_file(WithSuffix(file, "-wal"), WithSuffix(copy, "-wal"), ec))
        readOk = read(FileUri(copy, "?mode=ro"));
    std::filesystem::remove_all(folder, ec);
    return readOk;
}

// Fills this (in-memory) database with what a file we may not write still
// holds, so a read-only data folder costs the session's saving, not the
// player's progress.
bool StorageDatabase::CopyFrom(const std::filesystem::path& file)
{
    if (!_db)
        return false;
    // The copy replaces the schema under the write statements.
    sqlite3_finalize(_writeSave);
    sqlite3_finalize(_writePreference);
    _writeSave = nullptr;
    _writePreference = nullptr;

    const auto backup = [this](const std::string& uri)
    {
        bool done = false;
        sqlite3* source = nullptr;
        if (sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK)
        {
            if (sqlite3_backup* step = sqlite3_backup_init(_db, "main", source, "main"))
            {
                done = sqlite3_backup_step(step, -1) == SQLITE_DONE;
                sqlite3_backup_finish(step);
            }
        }
        sqlite3_close_v2(source);
        return done;
    };

    // Read-only first. In a folder where not even SQLite's shared-memory
    // file can be made, a private copy of the file and its log is read (the
    // log holds commits not yet in the file); immutable, which skips the log,
    // is the last resort.
    bool copied = backup(FileUri(file, "?mode=ro"));
    std::error_code ec;
    const auto wal = WithSuffix(file, "-wal");
    if (!copied && std::filesystem::file_size(wal, ec) > 0 && !ec)
        copied = CopyThroughPrivateFolder(file, backup);
    if (!copied)
        copied = backup(FileUri(file, "?immutable=1"));

    std::string reason;
    if (copied && sqlite3_exec(_db, Schema, nullptr, nullptr, nullptr) == SQLITE_OK &&
        ReadRows(reason) == OpenOutcome::Ok && PrepareWrites(reason))
        return true;
    if (copied)
        Log::Error("Could not read the saved values back from {}: {}", file.string(), reason);
    // Whatever half-state a failed copy left, the stores must still work.
    TryOpen(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, reason);
    return false;
}

StorageDatabase::SaveRows StorageDatabase::TakeSaves()
{
    if (_savesTaken)
        ReadAgain("SaveStore");
    _savesTaken = true;
    return std::move(_saves);
}

StorageDatabase::PreferenceRows StorageDatabase::TakePreferences()
{
    if (_preferencesTaken)
        ReadAgain("PreferenceStore");
    _preferencesTaken = true;
    return std::move(_preferences);
}

// A second store on one database gets what is on disk now rather than
// nothing, so it cannot mistake saved progress for a first start; the two
// stores' memory copies still drift apart, hence the error.
void StorageDatabase::ReadAgain(const char* what)
{
    Log::Error("A second {} was made on the same database; use one store of each kind per database.", what);
    std::string reason;
    if (_db && ReadRows(reason) != OpenOutcome::Ok)
        Log::Error("Could not read the saved values again: {}", reason);
}

bool StorageDatabase::WriteSave(std::string_view key, std::string_view type, std::string_view value)
{
    if (!_writeSave)
        return false;
    sqlite3_bind_text(_writeSave, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(_writeSave, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
    sqlite3_bind_text(_writeSave, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    return Commit(_writeSave, key);
}

bool StorageDatabase::WritePreference(std::string_view key, int value)
{
    if (!_writePreference)
        return false;
    sqlite3_bind_text(_writePreference, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(_writePreference, 2, value);
    return Commit(_writePreference, key);
}

bool StorageDatabase::Commit(sqlite3_stmt* statement, std::string_view key)
{
    if (_transactionFailed)
        return false;
    if (!PassFailPoint())
        return false;
    // Outside a transaction the single statement is its own, durable (in the
    // log) once step returns.
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code == SQLITE_DONE)
        return true;
    const std::string where = _file.empty() ? std::string("memory") : _file.string();
    if (!InTransaction())
    {
        Log::Error("Could not save \"{}\" to {}: {}. The value is kept in memory for this session.", key,
                   where, Describe(_db, code));
        return false;
    }
    // Half of a set of values that belong together is worse than none of
    // them: the disk goes back to where the transaction began.
    Log::Error("Could not save \"{}\" to {}: {}. None of the values saved with it are written; they are kept "
               "in memory for this session.",
               key, where, Describe(_db, code));
    if (_transactionOpen && !sqlite3_get_autocommit(_db))
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    _transactionOpen = false;
    _transactionFailed = true;
    return false;
}

bool StorageDatabase::Execute(const char* sql, const char* what)
{
    const int code = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        return true;
    Log::Error("Could not {} on {}: {}.", what, _file.empty() ? std::string("memory") : _file.string(),
               Describe(_db, code));
    return false;
}

void StorageDatabase::BeginTransaction()
{
    if (_transactionDepth++ > 0)
        return;
    _transactionFailed = false;
    _transactionOpen = false;
    if (!_db || !_writeSave)
        return; // dropped or never opened: every write fails on its own
    // IMMEDIATE takes the write lock now, so the commit cannot be refused
    // for a lock after half the values were set.
    if (Execute("BEGIN IMMEDIATE", "start saving a set of values together"))
        _transactionOpen = true;
    else
        _transactionFailed = true; // writing them one by one would break the set
}

bool StorageDatabase::EndTransaction()
{
    if (_transactionDepth == 0)
    {
        Log::Error("StorageDatabase::EndTransaction without a BeginTransaction; ignored.");
        return false;
    }
    if (--_transactionDepth > 0)
        return !_transactionFailed;
    bool committed = !_transactionFailed;
    if (_transactionOpen)
    {
        _transactionOpen = false;
        if (!PassFailPoint())
            committed = false;
        else if (!Execute("COMMIT", "commit values saved together"))
        {
            if (!sqlite3_get_autocommit(_db))
                sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            committed = false;
        }
    }
    if (!committed)
        Log::Error("A set of values saved together was not written; the session keeps them in memory.");
    _transactionFailed = false;
    return committed;
}

void StorageDatabase::ArmFailPoint(int nthWrite, FailPoint kind)
{
    _failPointCountdown = nthWrite > 0 ? nthWrite : 0;
    _failPoint = kind;
    _failPointHit = false;
}

bool StorageDatabase::PassFailPoint()
{
    if (_failPointCountdown == 0 || --_failPointCountdown > 0)
        return true;
    _failPointHit = true;
    if (_failPoint == FailPoint::Kill)
        raise(SIGKILL);
    // What a kill leaves: the log as it is (no checkpoint), and closing with
    // a transaction open discards it, as recovery would on the next start.
    _transactionOpen = false;
    if (_db)
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Close();
    return false;
}
} // namespace Engine
