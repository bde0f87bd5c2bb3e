/*
 * Checks what opening the save database does when its files are damaged, of the wrong kind, not
 * writable, or opened by two processes at once. The tests prepare a directory, open it through
 * StorageDatabase::Open, and then judge the result by the notice, the captured log, the values
 * read back and the files left behind. Damaged files must be set aside unchanged, while files that
 * are merely unwritable or of an odd kind must stay where they are and play continues in memory.
 * Cases that need restricted permissions, a race or an abrupt end run in forked children, which
 * report through a pipe or their exit status.
 */
#include "engine/storage/StorageDatabase.h"

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"
#include "tests/engine/storage/TempDirectory.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::PreferenceStore;
using Engine::SaveStore;
using Engine::StorageDatabase;

// A file that cannot be opened gives an empty string and no error, so a caller comparing contents
// has to know that the file exists.
std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content, or creates the file. The stream closes on return, so the bytes are
// in place before the caller opens the database.
void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A closed database of several pages, as a player's progress would leave it.
std::string RealDatabaseBytes()
{
    StorageTest::TempDirectory dir;
    {
        // The scope ends the store before the file is read. While the database is open, commits
        // may still sit in the log next to it and would be missing from these bytes.
        SaveStore store(StorageDatabase::Open(dir.Path()));
        // Two hundred keys of 40 ints each fill enough pages to cut the file in the middle. The
        // key weapon_1 is among them, and the damaged-file test uses it to see that no old
        // progress shows through.
        for (int i = 0; i < 200; ++i)
            store.Save("weapon_" + std::to_string(i), std::vector<int>(40, i));
    }
    return ReadBytes(dir.Path() / "longshot.db");
}

// Lists the databases set aside, one entry for each. The -wal and -shm files that were moved with
// a database are skipped, so the size of the result is the number of databases kept. The order is
// whatever the directory gives.
std::vector<fs::path> KeptFiles(const fs::path& dir)
{
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dir))
    {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("longshot.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            kept.push_back(entry.path());
    }
    return kept;
}

struct DamagedFile
{
    const char* name;
    // A function and not a string, so that the real databases are built when a test runs and not
    // while the parameters are being registered.
    std::function<std::string()> bytes;
};

// GoogleTest finds this by argument lookup and prints the case by its name; without it, it would
// dump the raw bytes of the struct.
void PrintTo(const DamagedFile& c, std::ostream* out)
{
    *out << c.name;
}

class DamagedDatabase : public ::testing::TestWithParam<DamagedFile>
{
};

// Puts a damaged file in place, opens it, saves one value in the fresh database, closes that, and
// then examines what was kept. The last step opens the directory once more to see that the new
// file holds the save.
TEST_P(DamagedDatabase, IsKeptAsideAndTheGameStartsFresh)
{
    StorageTest::TempDirectory dir;
    const fs::path file = dir.Path() / "longshot.db";
    const std::string original = GetParam().bytes();
    WriteBytes(file, original);
    // An empty log next to the damaged file, there only so that the test can see it being moved
    // together with the database.
    WriteBytes(dir.Path() / "longshot.db-wal", "");

    // Must exist before the open, since the error it has to catch is logged there. It also spans
    // the closing of the store, so an extra error at that point would break the count of one.
    LogCapture log;
    {
        auto database = StorageDatabase::Open(dir.Path());
        EXPECT_NE(database->Notice().find("fresh progress"), std::string::npos) << database->Notice();
        SaveStore store(database);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("weapon_1"));
        store.Save("LevelIndex", 3);
    }

    const auto kept = KeptFiles(dir.Path());
    // Fatal on failure, because the lines below read kept[0].
    ASSERT_EQ(kept.size(), 1u);
    // The comparison is done inside EXPECT_TRUE so that a failure does not print two whole binary
    // files, as EXPECT_EQ would.
    EXPECT_TRUE(ReadBytes(kept[0]) == original) << "the damaged file is kept exactly as it was";
    EXPECT_TRUE(fs::exists(kept[0].string() + "-wal")) << "its log travels with it";
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, kept[0].string())) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fresh progress"));

    // The fresh file is a working store.
    SaveStore reopened(StorageDatabase::Open(dir.Path()));
    EXPECT_EQ(reopened.Load("LevelIndex", 0), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDatabase,
    ::testing::Values(DamagedFile{"ZeroLength", [] { return std::string(); }},
                      DamagedFile{"ZerosAtFullSize",
                                  [] { return std::string(RealDatabaseBytes().size(), '\0'); }},
                      DamagedFile{"TruncatedMidPage",
                                  []
                                  {
                                      // A database is a whole number of 4096-byte pages, so half
                                      // of it is a multiple of 2048. Adding 1000 leaves 1000 or
                                      // 3048 bytes in the last page, never a page boundary.
                                      const std::string bytes = RealDatabaseBytes();
                                      return bytes.substr(0, bytes.size() / 2 + 1000);
                                  }},
                      DamagedFile{"GarbageHeader",
                                  []
                                  {
                                      std::string bytes = RealDatabaseBytes();
                                      // Overwrites just the 100 bytes of the SQLite file header
                                      // and leaves the pages behind it intact. The values wrap at
                                      // a byte: i = 0 gives 11, i = 1 gives 48, i = 7 gives 270,
                                      // stored as 14.
                                      for (int i = 0; i < 100; ++i)
                                          bytes[i] = static_cast<char>(i * 37 + 11);
                                      return bytes;
                                  }},
                      DamagedFile{"PlainText", [] { return std::string("Coins=100\nKeys=2\n"); }},
                      DamagedFile{"AnotherProgramsDatabase",
                                  []
                                  {
                                      // A sound SQLite file that the game did not write. Its
                                      // header is valid, so it can be told apart only by what is
                                      // inside.
                                      StorageTest::TempDirectory other;
                                      const fs::path path = other.Path() / "other.db";
                                      sqlite3* db = nullptr;
                                      sqlite3_open(path.c_str(), &db);
                                      sqlite3_exec(db,
                                                   "CREATE TABLE saves(a, b); INSERT INTO saves VALUES(1, 2)",
                                                   nullptr, nullptr, nullptr);
                                      sqlite3_close(db);
                                      return ReadBytes(path);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// The second start finds a kept file already there and must choose another name for its own, or
// the first one would be overwritten.
TEST(StorageDatabase, TwoDamagedStartsKeepBothFiles)
{
    StorageTest::TempDirectory dir;
    for (const char* bytes : {"first damaged file", "second damaged file"})
    {
        WriteBytes(dir.Path() / "longshot.db", std::string(bytes) + std::string(5000, 'x'));
        LogCapture log;
        // The result is dropped at once, which closes the fresh database before the next round
        // writes over its file.
        StorageDatabase::Open(dir.Path());
    }
    const auto kept = KeptFiles(dir.Path());
    ASSERT_EQ(kept.size(), 2u);
    // The directory order is not fixed, so the test asks only that the two contents differ, not
    // which comes first.
    EXPECT_TRUE(ReadBytes(kept[0]) != ReadBytes(kept[1]));
}

// Runs body in a child process with dir set to the given permissions; when
// the tests run as root (which ignores permissions) the child drops to nobody.
// Returns what the child reported: empty means every check held.
std::string Unprivileged(const fs::path& dir, fs::perms permissions, bool dirWritable,
                         const std::function<std::string()>& body)
{
    // Set by the parent before the fork, while it still has the rights to do so; the child may
    // have given them up by the time it runs body.
    fs::permissions(dir, permissions);
    int channel[2];
    if (pipe(channel) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        std::string report;
        // The group has to go first: once the user is no longer root, the process may not change
        // its group. The access check then makes sure that the permissions really bind this
        // process, since body would otherwise pass or fail for the wrong reason.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            report = "could not drop root";
        else if ((access(dir.c_str(), W_OK) == 0) != dirWritable)
            report = "the directory permissions did not take";
        else
            report = body();
        // The report travels as text because a failed EXPECT in the child would be recorded only
        // in the child's copy of the test runner.
        [[maybe_unused]] auto written = write(channel[1], report.data(), report.size());
        close(channel[1]);
        _exit(0);
    }
    // The parent must give up its own write end, or the loop below would never see the end of the
    // pipe and would hang.
    close(channel[1]);
    std::string report;
    char buffer[512];
    // Reads until the child has closed its end, in pieces of up to 512 bytes. This comes before
    // waitpid because a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Gives the owner full access again whatever the child reported; files cannot be removed from
    // a directory without write permission.
    fs::permissions(dir, fs::perms::owner_all);
    // A child that died early sends nothing, which would look like success. The exit status tells
    // the two apart.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child crashed";
    return report;
}

// Read and execute for everyone, 0555. The execute bits are needed on a directory to reach the
// files in it, so only creating, renaming and deleting are ruled out.
constexpr fs::perms ReadOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

std::string InReadOnlyDirectory(const fs::path& dir, const std::function<std::string()>& body)
{
    return Unprivileged(dir, ReadOnly, false, body);
}

// The directory is empty here, so no database can be created at all. Both stores must still take
// values and give them back for the session, and the log must say that nothing is kept.
TEST(StorageDatabase, AReadOnlyDirectoryLeavesAWorkingStoreInMemory)
{
    StorageTest::TempDirectory dir;
    const std::string report = InReadOnlyDirectory(
        dir.Path(),
        [&]() -> std::string
        {
            LogCapture log;
            auto database = StorageDatabase::Open(dir.Path());
            SaveStore saves(database);
            PreferenceStore preferences(database);
            saves.Save("Coins", 12.0f);
            preferences.SetInt("playedTime", 30);
            if (database->IsPersistent())
                return "the store claims to be on disk";
            if (!log.Contains(LogLevel::Error, "kept in memory only"))
                return "no clear message";
            if (saves.Load("Coins", 0.0f) != 12.0f || preferences.GetInt("playedTime", 0) != 30)
                return "values set this session were lost";
            return "";
        });
    EXPECT_EQ(report, "");
    EXPECT_TRUE(KeptFiles(dir.Path()).empty());
}

TEST(StorageDatabase, AReadOnlyDirectoryStillServesTheProgressAlreadyThere)
{
    StorageTest::TempDirectory dir;
    {
        // Closed at the end of the scope, so that the bytes read next are those of a database at
        // rest and can be compared again at the end.
        auto database = StorageDatabase::Open(dir.Path());
        SaveStore saves(database);
        PreferenceStore preferences(database);
        saves.Save("LevelIndex", 9);
        preferences.SetInt("playedTime", 600);
    }
    const std::string before = ReadBytes(dir.Path() / "longshot.db");
    const std::string report = InReadOnlyDirectory(
        dir.Path(),
        [&]() -> std::string
        {
            LogCapture log;
            auto database = StorageDatabase::Open(dir.Path());
            SaveStore saves(database);
            PreferenceStore preferences(database);
            if (database->IsPersistent())
                return "the store claims to be on disk";
            if (!log.Contains(LogLevel::Error, "cannot be written"))
                return "no clear message";
            if (saves.Load("LevelIndex", 0) != 9 || preferences.GetInt("playedTime", 0) != 600)
                return "the stored progress was not read";
            // The new value must win over the stored 9 for this session, while the byte comparison
            // after the child has ended shows that the file did not change.
            saves.Save("LevelIndex", 10);
            if (saves.Load("LevelIndex", 0) != 10)
                return "a save this session was lost";
            return "";
        });
    EXPECT_EQ(report, "");
    EXPECT_TRUE(KeptFiles(dir.Path()).empty());
    EXPECT_TRUE(ReadBytes(dir.Path() / "longshot.db") == before);
}

TEST(StorageDatabase, AFileThatMayNotBeWrittenIsServedFromMemory)
{
    StorageTest::TempDirectory dir;
    {
        SaveStore saves(StorageDatabase::Open(dir.Path()));
        saves.Save("Keys", 2);
    }
    const fs::path file = dir.Path() / "longshot.db";
    // The reverse of the tests above: the file is read-only but its directory is writable. The
    // file could therefore be renamed or replaced, which is why the test also checks that nothing
    // was set aside and that the bytes are the same.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = ReadBytes(file);
    const std::string report = Unprivileged(dir.Path(), fs::perms::all, true,
                                            [&]() -> std::string
                                            {
                                                LogCapture log;
                                                SaveStore saves(StorageDatabase::Open(dir.Path()));
                                                if (saves.IsPersistent())
                                                    return "the store claims to be on disk";
                                                if (!log.Contains(LogLevel::Error, "read-only"))
                                                    return "no clear message";
                                                if (saves.Load("Keys", 0) != 2)
                                                    return "the stored progress was not read";
                                                return "";
                                            });
    EXPECT_EQ(report, "");
    EXPECT_TRUE(KeptFiles(dir.Path()).empty());
    EXPECT_TRUE(ReadBytes(file) == before);
}

// LevelIndex was on disk before this open, and Keys is saved by the first store after it. The
// second store must see both, and the message in the log must name it as a second one.
TEST(StorageDatabase, ASecondStoreOnOneDatabaseStillSeesTheSavedProgress)
{
    StorageTest::TempDirectory dir;
    {
        SaveStore saves(StorageDatabase::Open(dir.Path()));
        saves.Save("LevelIndex", 8);
    }
    auto database = StorageDatabase::Open(dir.Path());
    SaveStore first(database);
    first.Save("Keys", 1);
    // Starts after the first store is built and used, so the message can come only from building
    // the second.
    LogCapture log;
    SaveStore second(database);
    EXPECT_EQ(second.Load("LevelIndex", 0), 8);
    EXPECT_EQ(second.Load("Keys", 0), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "second SaveStore"));
}

// Stores built without a database share nothing: a key saved in one reads as the default in the
// other.
TEST(StorageDatabase, InMemoryStoresAreSeparate)
{
    SaveStore first;
    SaveStore second;
    first.Save("Keys", 2);
    EXPECT_FALSE(first.IsPersistent());
    EXPECT_EQ(second.Load("Keys", 0), 0);
}

struct OddFile
{
    const char* name; // under the data folder
    // Used twice: it chooses what the test puts at that path, and it is the wording expected in
    // the notice, so the two have to stay in step.
    const char* kind;
};

void PrintTo(const OddFile& c, std::ostream* out)
{
    *out << c.name;
}

class OddSaveFile : public ::testing::TestWithParam<OddFile>
{
};

// SQLite would wait on a pipe for ever; none of these is the player's data to
// move aside either.
TEST_P(OddSaveFile, IsRefusedWithItsKindNamedAndPlayGoesOnInMemory)
{
    StorageTest::TempDirectory dir;
    {
        // A real database comes first, so that the case with the odd log has a proper database
        // file next to it.
        SaveStore store(StorageDatabase::Open(dir.Path()));
        store.Save("LevelIndex", 6);
    }
    const auto odd = dir.Path() / GetParam().name;
    // Clears the path for the pipe or folder. A log that is already gone after the close is no
    // error here.
    fs::remove(odd);
    if (std::string(GetParam().kind) == "a named pipe")
        ASSERT_EQ(mkfifo(odd.c_str(), 0600), 0);
    else
        fs::create_directory(odd);

    LogCapture log;
    auto database = StorageDatabase::Open(dir.Path());
    EXPECT_FALSE(database->IsPersistent());
    // The notice has to give the full path as well as the kind, for example a path ending in
    // longshot.db-wal followed by "is a named pipe".
    EXPECT_NE(database->Notice().find(odd.string() + " is " + GetParam().kind), std::string::npos)
        << database->Notice();
    EXPECT_NE(database->Notice().find("in memory only"), std::string::npos);
    SaveStore store(database);
    store.Save("Keys", 2);
    EXPECT_EQ(store.Load("Keys", 0), 2);
    EXPECT_TRUE(fs::exists(odd)) << "left where it was";
    EXPECT_TRUE(KeptFiles(dir.Path()).empty());
}

// No name generator is given, so the cases are numbered 0 to 2. The file names would not do as
// test names, since one occurs twice and they contain dots.
INSTANTIATE_TEST_SUITE_P(Kinds, OddSaveFile,
                         ::testing::Values(OddFile{"longshot.db", "a named pipe"},
                                           OddFile{"longshot.db-wal", "a named pipe"},
                                           OddFile{"longshot.db", "a folder"}));

// Two copies of the game making their first start at the same moment, many
// times over: each ends up on the one complete database (never a file
// without tables, never in memory), and neither replaces the other's file.
TEST(StorageDatabase, TwoFirstStartsAtOnceShareOneCompleteDatabase)
{
    // How the two starts overlap is up to the scheduler, so one round proves little; each round
    // uses a new directory to make it a first start again.
    for (int round = 0; round < 40; ++round)
    {
        StorageTest::TempDirectory dir;
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t children[2];
        for (int i = 0; i < 2; ++i)
        {
            children[i] = fork();
            ASSERT_GE(children[i], 0);
            if (children[i] == 0)
            {
                // Each child closes its copy of the write end. The read below returns only when no
                // process holds that end any more, so a copy left open would keep the children
                // waiting for ever.
                close(go[1]);
                char byte = 0;
                // Both start together once the parent closes the pipe.
                if (read(go[0], &byte, 1) < 0)
                    _exit(3);
                Engine::Log::SetMinimumLevel(LogLevel::Error);
                auto database = StorageDatabase::Open(dir.Path());
                SaveStore store(database);
                store.Save("copy" + std::to_string(i), 1);
                // Exit status 0 means the store was on disk, 1 that it fell back to memory, and 3
                // above that the wait failed. The database is not closed on this path, so the save
                // has to be durable as soon as Save returns.
                _exit(database->IsPersistent() ? 0 : 1);
            }
        }
        close(go[0]);
        // The starting signal: both children have been forked by now, and closing the last write
        // end wakes them together.
        close(go[1]);
        for (pid_t child : children)
        {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": in memory";
        }
        // Each copy saved 1 under its own key, so a sum of 2 shows that both wrote to the same
        // database. Had one replaced the other's file, that key would read 0.
        SaveStore reopened(StorageDatabase::Open(dir.Path()));
        EXPECT_EQ(reopened.Load("copy0", 0) + reopened.Load("copy1", 0), 2) << "round " << round;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        for (const std::string& name : names)
            EXPECT_EQ(name.find(".new"), std::string::npos) << "round " << round << ": left " << name;
    }
}

// Ten commits left in the log, as a game killed after them leaves it.
void CommitsLeftInTheLog(const fs::path& dir)
{
    const pid_t child = fork();
    if (child == 0)
    {
        Engine::Log::SetMinimumLevel(LogLevel::Error);
        SaveStore store(StorageDatabase::Open(dir));
        // The values run from 1 to 10 under k0 to k9, never 0, so a lost commit cannot be mistaken
        // for the default when it is read back.
        for (int i = 0; i < 10; ++i)
            store.Save("k" + std::to_string(i), i + 1);
        _exit(0); // no close, so no checkpoint: everything stays in the log
    }
    int status = 0;
    waitpid(child, &status, 0);
}

// Counts the keys holding their expected value: 10 when the whole log was read, 9 when just the
// last commit is missing.
int CommitsRead(const SaveStore& store)
{
    int read = 0;
    for (int i = 0; i < 10; ++i)
        read += store.Load("k" + std::to_string(i), 0) == i + 1 ? 1 : 0;
    return read;
}

// Lists logs set aside on their own, while their database stayed in use. Their names begin
// differently from those of whole databases set aside, so this list and KeptFiles never share an
// entry.
std::vector<fs::path> KeptLogs(const fs::path& dir)
{
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("longshot.db-wal.corrupt-"))
            kept.push_back(entry.path());
    return kept;
}

TEST(StorageDatabase, ADamagedLogIsKeptAsideByteForByteAndSaidSo)
{
    StorageTest::TempDirectory dir;
    CommitsLeftInTheLog(dir.Path());
    const fs::path wal = dir.Path() / "longshot.db-wal";
    std::string bytes = ReadBytes(wal);
    // A frame in SQLite's log is a 24-byte header and one page, here 4096 bytes, which makes 4120.
    // The log itself begins with a header of 32 bytes.
    const std::size_t frame = 24 + 4096;
    ASSERT_GT(bytes.size(), 32 + 8 * frame) << "the commits are in the log";
    // Skips the log header and four frames, 32 + 16480 = 16512, then the frame header and 100
    // bytes of the page: offset 16636, inside the fifth frame. The notice counts from one and so
    // must say frame 5. The exclusive or with a nonzero value is certain to change the byte.
    bytes[32 + 4 * frame + 24 + 100] ^= 0x5a; // a page in the middle of the log
    WriteBytes(wal, bytes);

    LogCapture log;
    auto database = StorageDatabase::Open(dir.Path());
    // Only the log is damaged, so the database must stay in use on disk and not be replaced by a
    // fresh one.
    EXPECT_TRUE(database->IsPersistent());
    EXPECT_NE(
        database->Notice().find("The save log " + wal.string() + " is damaged (frame 5 fails its checksum"),
        std::string::npos)
        << database->Notice();
    const auto kept = KeptLogs(dir.Path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(ReadBytes(kept[0]) == bytes) << "kept exactly as found";
    SaveStore store(database);
    EXPECT_GE(CommitsRead(store), 1) << "the commits before the damage are read";
    // Commits from the damaged frame onwards cannot be read. The bounds leave open how many came
    // before it, since that depends on how many frames each commit took.
    EXPECT_LT(CommitsRead(store), 10);
}

// A kill leaves a last frame cut short; that is the log working as meant.
TEST(StorageDatabase, ALogCutShortByAKillIsNoDamage)
{
    StorageTest::TempDirectory dir;
    CommitsLeftInTheLog(dir.Path());
    const fs::path wal = dir.Path() / "longshot.db-wal";
    const std::string bytes = ReadBytes(wal);
    // Takes 1000 bytes off a last frame of 4120, leaving 3120. Only the tenth commit is
    // incomplete, so nine must be read, with no notice and no log set aside.
    WriteBytes(wal, bytes.substr(0, bytes.size() - 1000));
    LogCapture log;
    auto database = StorageDatabase::Open(dir.Path());
    EXPECT_EQ(database->Notice(), "");
    EXPECT_TRUE(KeptLogs(dir.Path()).empty());
    SaveStore store(database);
    EXPECT_EQ(CommitsRead(store), 9);
}

TEST(StorageDatabase, AReadOnlyFolderWithALogAndNoSharedMemoryIsReadWithItsLog)
{
    StorageTest::TempDirectory dir;
    CommitsLeftInTheLog(dir.Path());
    // SQLite keeps its index of the log in this file and would normally create it again, which the
    // read-only directory does not allow. The ten commits exist only in the log, so skipping the
    // log would lose all of them.
    fs::remove(dir.Path() / "longshot.db-shm");
    // Without the log there would be nothing to test, so its absence ends the test here.
    ASSERT_TRUE(fs::exists(dir.Path() / "longshot.db-wal"));
    const std::string report = InReadOnlyDirectory(
        dir.Path(),
        [&]() -> std::string
        {
            LogCapture log;
            auto database = StorageDatabase::Open(dir.Path());
            SaveStore store(database);
            if (database->IsPersistent())
                return "the store claims to be on disk";
            const int read = CommitsRead(store);
            return read == 10 ? "" : std::to_string(read) + " of the 10 commits were read";
        });
    EXPECT_EQ(report, "");
}
} // namespace
