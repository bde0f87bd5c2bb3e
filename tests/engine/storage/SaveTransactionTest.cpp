/*
 * Checks that a set of saves made inside nested transactions reaches the disk whole or not at all.
 * One helper writes four values through a save store and a preference store on one database;
 * another reopens the directory and counts how many of them arrived. Between the two, the tests
 * make a chosen write fail or kill the process at it. The fail point is armed only after the
 * stores are built, so its count starts with the first write of the set.
 */
#include "engine/storage/SaveTransaction.h"

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/support/FailAtEveryWrite.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::SaveStore;
using Engine::SaveTransaction;
using Engine::StorageDatabase;
using FailPoint = Engine::StorageDatabase::FailPoint;

// One outer transaction with a nested one inside, over saves and a
// preference: four values, so five writes with the commit.
void SaveTheSet(SaveStore& saves, Engine::PreferenceStore& preferences)
{
    // Each transaction lasts as long as its object: inner ends at its brace, outer when the
    // function returns, after the last save. The commit is therefore write 5, behind the four
    // values.
    SaveTransaction outer(saves);
    saves.Save("LevelDataIndex", 4);
    {
        SaveTransaction inner(saves);
        saves.Save("LevelIndex", 2);
        preferences.SetInt("playedTime", 90);
    }
    saves.Save("LevelTextIndex", 5);
}

// 0 when none of the set is on disk, 4 when all of it is, else how many.
int StoredOfTheSet(const std::filesystem::path& dir)
{
    // A separate open of the same directory, so the answers come from disk and not from what the
    // writing stores hold in memory.
    auto database = StorageDatabase::Open(dir);
    SaveStore saves(database);
    Engine::PreferenceStore preferences(database);
    // The default of 0 differs from all four expected values, so a missing key adds nothing to the
    // sum.
    return int(saves.Load("LevelDataIndex", 0) == 4) + int(saves.Load("LevelIndex", 0) == 2) +
           int(preferences.GetInt("playedTime", 0) == 90) + int(saves.Load("LevelTextIndex", 0) == 5);
}

TEST(SaveTransaction, AFailureAtAnyWriteLeavesAllOrNoneOnDiskAndTheSessionKeepsTheValues)
{
    const int writes = Testing::FailAtEveryWrite(
        [](int failAt)
        {
            StorageTest::TempDirectory dir;
            auto database = StorageDatabase::Open(dir.Path());
            SaveStore saves(database);
            Engine::PreferenceStore preferences(database);
            // An older value already on disk before the fail point is armed. If the set is undone,
            // LevelTextIndex reads 1 and not 5, so it still counts as not stored.
            saves.Save("LevelTextIndex", 1);
            database->ArmFailPoint(failAt);
            {
                LogCapture quiet;
                SaveTheSet(saves, preferences);
            }
            const bool hit = database->FailPointHit();
            EXPECT_EQ(saves.Load("LevelTextIndex", 0), 5) << "memory keeps what the game set";
            EXPECT_EQ(StoredOfTheSet(dir.Path()), hit ? 0 : 4);
            return hit;
        });
    EXPECT_EQ(writes, 5) << "four values and one commit; the nested end commits nothing";
}

// The same with the process really killed at each write, in a child.
TEST(SaveTransaction, AKillAtAnyWriteLeavesAllOrNone)
{
    // Kills 1 to 4 fall on the values and 5 on the commit. With 6 the set runs out of writes
    // first, so the child exits normally and all four values must be there.
    for (int killAt = 1; killAt <= 6; ++killAt)
    {
        StorageTest::TempDirectory dir;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            Engine::Log::SetMinimumLevel(LogLevel::Error);
            auto database = StorageDatabase::Open(dir.Path());
            SaveStore saves(database);
            Engine::PreferenceStore preferences(database);
            database->ArmFailPoint(killAt, FailPoint::Kill);
            SaveTheSet(saves, preferences);
            // Leaves without returning into the test runner, which the child has inherited as a
            // copy and would otherwise carry on with.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_EQ(killed, killAt <= 5) << "kill at write " << killAt;
        EXPECT_EQ(StoredOfTheSet(dir.Path()), killed ? 0 : 4) << "kill at write " << killAt;
    }
}

TEST(SaveTransaction, WithoutATransactionEverySaveIsOnDiskAtOnce)
{
    StorageTest::TempDirectory dir;
    auto database = StorageDatabase::Open(dir.Path());
    SaveStore saves(database);
    saves.Save("LevelDataIndex", 4);
    // Counted from here, LevelIndex is write 1 and passes, LevelTextIndex is write 2 and fails. A
    // save outside a transaction is thus a single write with no commit counted after it.
    database->ArmFailPoint(2);
    LogCapture quiet;
    saves.Save("LevelIndex", 2);
    saves.Save("LevelTextIndex", 5);
    // Opened while the first store is still alive, so nothing here can depend on that store being
    // closed.
    SaveStore reopened(StorageDatabase::Open(dir.Path()));
    EXPECT_EQ(reopened.Load("LevelDataIndex", 0), 4);
    EXPECT_EQ(reopened.Load("LevelIndex", 0), 2);
    EXPECT_EQ(reopened.Load("LevelTextIndex", 0), 0);
}

TEST(SaveTransaction, InMemoryStoresTakeTransactionsToo)
{
    SaveStore saves;
    {
        SaveTransaction transaction(saves);
        saves.Save("Keys", 3);
    }
    // Saved after the transaction has ended, to show that the store still takes plain saves.
    saves.Save("Coins", 2.5f);
    EXPECT_EQ(saves.Load("Keys", 0), 3);
    EXPECT_FLOAT_EQ(saves.Load("Coins", 0.0f), 2.5f);
}
} // namespace
