/*
 * Checks that a store opened on a directory keeps its values across a reopen, and that one held in
 * memory still works but starts empty each time. The store is reached through static calls and so
 * is shared by the tests, which is why the fixture resets it after each one.
 */
#include "engine/storage/Storage.h"

#include "engine/core/Log.h"
#include "tests/engine/storage/TempDirectory.h"

#include <gtest/gtest.h>

namespace
{
using Engine::Storage;

class StorageFixture : public ::testing::Test
{
protected:
    ~StorageFixture() override { Storage::Reset(); }
};

TEST_F(StorageFixture, SavesAndPreferencesShareOneFileAndSurviveAReopen)
{
    StorageTest::TempDirectory dir;
    Storage::Open(dir.Path());
    ASSERT_TRUE(Storage::IsPersistent());
    Storage::Saves().Save("LevelIndex", 6);
    Storage::Preferences().SetInt("playedTime", 90);

    // Closing the store first makes the values below come from the file, not from memory.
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
} // namespace
