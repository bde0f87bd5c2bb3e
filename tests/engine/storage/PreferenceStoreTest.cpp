/*
 * Checks integer preferences first in a store with no database, then over a database in a
 * temporary directory. Where survival matters, the writing store lives in an inner block, so it is
 * destroyed before another store opens the same directory. The last test changes the table through
 * SQLite itself between those two steps, to get values in that SetInt cannot write.
 */
#include "engine/storage/PreferenceStore.h"

#include "engine/core/Log.h"
#include "tests/engine/storage/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace
{
using Engine::LogLevel;
using Engine::PreferenceStore;
using Engine::StorageDatabase;

TEST(PreferenceStore, AbsentKeyGivesTheDefaultAndSetValuesReadBack)
{
    PreferenceStore store;
    EXPECT_EQ(store.GetInt("playedTime", 0), 0);
    EXPECT_EQ(store.GetInt("playedTime", 7), 7);
    store.SetInt("playedTime", 42);
    store.SetInt("AcceptedConcent", 1);
    store.SetInt("playedTime", 43);
    EXPECT_EQ(store.GetInt("playedTime", 0), 43);
    EXPECT_EQ(store.GetInt("AcceptedConcent", 0), 1);
    EXPECT_EQ(store.GetInt("playedtime", -1), -1) << "keys are case-sensitive";
}

TEST(PreferenceStore, ValuesSurviveARestart)
{
    StorageTest::TempDirectory dir;
    {
        PreferenceStore store(StorageDatabase::Open(dir.Path()));
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("playedTime", 120);
        store.SetInt("AcceptedConcent", 1);
        store.SetInt("negative", -5);
    }
    PreferenceStore reopened(StorageDatabase::Open(dir.Path()));
    EXPECT_EQ(reopened.GetInt("playedTime", 0), 120);
    EXPECT_EQ(reopened.GetInt("AcceptedConcent", 0), 1);
    EXPECT_EQ(reopened.GetInt("negative", 0), -5);
}

TEST(PreferenceStore, AStoredValueThatIsNotAWholeNumberGivesTheDefaultWithAWarning)
{
    StorageTest::TempDirectory dir;
    {
        PreferenceStore store(StorageDatabase::Open(dir.Path()));
        // This gives the UPDATE below a row to change; without it the statement would succeed and
        // alter nothing.
        store.SetInt("playedTime", 1);
    }
    // Another tool wrote text and an out-of-range number into the table.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.Path() / "longshot.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE preferences SET value = 'soon' WHERE key = 'playedTime';"
                           "INSERT INTO preferences VALUES('huge', 99999999999)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    // Capturing starts before the reopen, so a warning counts whether it is logged while opening
    // or while reading. 99999999999 is beyond the int maximum of 2147483647, and the defaults 5
    // and 6 differ so each key proves its own fallback.
    Engine::LogCapture log;
    PreferenceStore reopened(StorageDatabase::Open(dir.Path()));
    EXPECT_EQ(reopened.GetInt("playedTime", 5), 5);
    EXPECT_EQ(reopened.GetInt("huge", 6), 6);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"playedTime\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"huge\""));
}
} // namespace
