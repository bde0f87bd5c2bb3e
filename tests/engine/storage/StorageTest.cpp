/*
 * Checks the process-wide Storage against a real folder and in memory: values must survive a close
 * and reopen, a missing folder must fall back to memory with a notice, and a lock file must keep a
 * data folder to one holder. The tests share Storage's static state, so the fixture resets it
 * after each one, and tests that need the stores closed midway call Reset themselves. The lock
 * tests play the rival with plain open and flock calls on the file that Storage leaves in the
 * folder.
 */
#include "engine/storage/Storage.h"

#include "engine/core/Log.h"
#include "tests/engine/storage/TempDirectory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
using Engine::Storage;

class StorageFixture : public ::testing::Test
{
protected:
    // Runs even when an ASSERT leaves the test body early, so no open store or held lock reaches
    // the next test.
    ~StorageFixture() override { Storage::Reset(); }
};

TEST_F(StorageFixture, SavesAndPreferencesShareOneFileAndSurviveAReopen)
{
    StorageTest::TempDirectory dir;
    Storage::Open(dir.Path());
    ASSERT_TRUE(Storage::IsPersistent());
    Storage::Saves().Save("LevelIndex", 6);
    Storage::Preferences().SetInt("playedTime", 90);

    // Without this the values below could come from the stores still in memory and would prove
    // nothing about the file.
    Storage::Reset();
    Storage::Open(dir.Path());
    EXPECT_EQ(Storage::Saves().Load("LevelIndex", 0), 6);
    EXPECT_EQ(Storage::Preferences().GetInt("playedTime", 0), 90);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "longshot.db"));
    EXPECT_EQ(Storage::Notice(), "");
}

TEST_F(StorageFixture, WithoutADataDirectoryProgressIsKeptInMemoryAndSaidSo)
{
    Engine::LogCapture log;
    Storage::Open({});
    EXPECT_FALSE(Storage::IsPersistent());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "in memory only"));
    EXPECT_NE(Storage::Notice().find("in memory only"), std::string::npos);
    Storage::Saves().Save("Keys", 1);
    EXPECT_EQ(Storage::Saves().Load("Keys", 0), 1);
}

TEST_F(StorageFixture, InMemoryStoresStartEmptyEachTime)
{
    Storage::OpenInMemory();
    Storage::Saves().Save("Keys", 2);
    Storage::OpenInMemory();
    EXPECT_EQ(Storage::Saves().Load("Keys", 0), 0);
}

// Another running copy holds the folder: its lock is taken here by hand.
TEST_F(StorageFixture, ASecondGameOnOneDataFolderIsToldAndKeepsItsHandsOffTheFile)
{
    StorageTest::TempDirectory dir;
    Storage::Open(dir.Path());
    Storage::Saves().Save("LevelIndex", 6);
    Storage::Reset();

    const auto lockFile = dir.Path() / Storage::LockFileName;
    // A flock belongs to the open file description, so a second open in this process competes with
    // Storage as another process would. There is no O_CREAT: the file must already be there from
    // the first Storage::Open.
    const int other = open(lockFile.c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    // Any longer old text would leave its tail after "4242\n", and the notice below must name
    // process 4242.
    ASSERT_EQ(ftruncate(other, 0), 0);
    ASSERT_EQ(write(other, "4242\n", 5), 5);
    {
        Engine::LogCapture log;
        EXPECT_FALSE(Storage::Open(dir.Path()));
        EXPECT_FALSE(Storage::IsPersistent());
        EXPECT_NE(Storage::Notice().find("is in use: another copy of the game (process 4242)"),
                  std::string::npos)
            << Storage::Notice();
        Storage::Saves().Save("LevelIndex", 9);
    }
    // Closing the descriptor also drops its flock, which lets the next Open take the folder.
    close(other);

    // Once the other copy is gone the folder is ours, with what it saved.
    EXPECT_TRUE(Storage::Open(dir.Path()));
    EXPECT_EQ(Storage::Saves().Load("LevelIndex", 0), 6) << "the refused copy wrote nothing";
    EXPECT_TRUE(Storage::IsPersistent());
}

TEST_F(StorageFixture, TheFolderIsHeldUntilTheStoresGoAndAReopenIsNoRival)
{
    StorageTest::TempDirectory dir;
    ASSERT_TRUE(Storage::Open(dir.Path()));
    ASSERT_TRUE(Storage::Open(dir.Path())) << "this process reopening its own folder";

    const auto lockFile = dir.Path() / Storage::LockFileName;
    const int probe = open(lockFile.c_str(), O_RDWR);
    ASSERT_GE(probe, 0);
    // LOCK_NB makes a held lock fail at once; a blocking call would wait for the Reset that comes
    // after it on this same thread.
    EXPECT_NE(flock(probe, LOCK_EX | LOCK_NB), 0) << "held while the stores are open";
    Storage::Reset();
    EXPECT_EQ(flock(probe, LOCK_EX | LOCK_NB), 0) << "let go on reset";
    close(probe);
}
} // namespace
