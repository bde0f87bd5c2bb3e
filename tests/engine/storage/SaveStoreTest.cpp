/*
 * Checks that typed values saved under string keys come back exactly, and that anything
 * unreadable, mistyped or unstorable yields a default or keeps the earlier value, with a warning.
 * Tests of pure conversion use a default-constructed store, while tests of the stored form open a
 * database in a temporary directory. Those look at the rows through a second SQLite connection, or
 * plant rows with raw SQL and then open a new store to load them. Log captures are opened just
 * before the step whose messages matter.
 */
#include "engine/storage/SaveStore.h"

#include "engine/core/Log.h"
#include "game/progression/WeaponSaveData.h"
#include "game/weapons/WeaponCategory.h"
#include "tests/engine/storage/TempDirectory.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace
{
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::SaveStore;
using Engine::StorageDatabase;
using Weapons::WeaponSaveData;

// The two flags differ and no two floats are equal, so fields swapped on the way to disk or back
// would break the comparison.
WeaponSaveData SampleRecord()
{
    return WeaponSaveData{true, false, 12.5f, 7, 0.35f, 2.0f, 0.1f, 1.75f};
}

// Reads what is on disk through a separate connection, as another process
// (or the next start of the game) would see it.
std::optional<std::pair<std::string, std::string>> StoredRow(const std::filesystem::path& dir,
                                                             const std::string& key)
{
    sqlite3* db = nullptr;
    std::optional<std::pair<std::string, std::string>> row;
    sqlite3_open_v2((dir / "longshot.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT type, value FROM saves WHERE key = ?1", -1, &statement, nullptr);
    // SQLite counts parameters from 1, and SQLITE_TRANSIENT makes it take its own copy of the key.
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // The result stays empty when no row has the key. The column texts belong to the statement, so
    // they are copied into strings before it is finalized.
    if (sqlite3_step(statement) == SQLITE_ROW)
        row.emplace(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return row;
}

// Plants or alters rows behind the store's back. It returns void because the fatal ASSERT macros
// of gtest can only be used in functions that do.
void Execute(const std::filesystem::path& dir, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "longshot.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(SaveStore, AbsentKeysGiveTheDefaultOfEveryType)
{
    SaveStore store;
    EXPECT_TRUE(store.Load("Sounds", true));
    EXPECT_EQ(store.Load("RewardIndex", -1), -1);
    EXPECT_EQ(store.Load("Coins", 3.5f), 3.5f);
    EXPECT_EQ(store.Load("SelectedCategory", WeaponCategory::Rocket), WeaponCategory::Rocket);
    EXPECT_EQ(store.Load("ChestWeaponParts", std::vector<int>{4}), std::vector<int>{4});
    EXPECT_EQ(store.Load("sniper_1", SampleRecord()), SampleRecord());
}

TEST(SaveStore, ScalarsReadBackExactly)
{
    SaveStore store;
    const std::vector<int> ints = {0, 1, -1, INT_MAX, INT_MIN};
    // These are the values where a decimal text form easily loses something: negative zero,
    // fractions with no exact binary form, both ends of the range and the smallest subnormal
    // number.
    const std::vector<float> floats = {0.0f,        -0.0f,      0.1f,
                                       1.0f / 3.0f, 123456.79f, FLT_MAX,
                                       -FLT_MAX,    FLT_MIN,    std::numeric_limits<float>::denorm_min()};
    for (int value : ints)
    {
        store.Save("int", value);
        // 42 is not in the list, so a value that was lost and replaced by the default cannot pass.
        EXPECT_EQ(store.Load("int", 42), value);
    }
    for (float value : floats)
    {
        store.Save("float", value);
        const float read = store.Load("float", 42.0f);
        EXPECT_EQ(read, value);
        // -0.0f == 0.0f is true, so the comparison above would accept a lost minus sign; the sign
        // bit is compared separately.
        EXPECT_EQ(std::signbit(read), std::signbit(value)) << value;
    }
    for (bool value : {false, true, false})
    {
        store.Save("bool", value);
        // The default is the opposite of what was saved, so falling back to it fails the check for
        // either value.
        EXPECT_EQ(store.Load("bool", !value), value);
    }
}

TEST(SaveStore, EnumIsStoredByNameAndAnUnknownNameGivesTheDefault)
{
    StorageTest::TempDirectory dir;
    {
        SaveStore store(StorageDatabase::Open(dir.Path()));
        store.Save("SelectedCategory", WeaponCategory::Riffle);
        EXPECT_EQ(store.Load("SelectedCategory", WeaponCategory::Sniper), WeaponCategory::Riffle);
    }
    const auto row = StoredRow(dir.Path(), "SelectedCategory");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->first, "WeaponCategory");
    // The stored text is a JSON string, so the quotes are part of the value. The type tag in the
    // other column has none.
    EXPECT_EQ(row->second, "\"Riffle\"");

    // A name that is no longer (or never was) a category, and a number where a
    // name belongs.
    Execute(dir.Path(), "UPDATE saves SET value = '\"Laser\"' WHERE key = 'SelectedCategory';"
                        "INSERT INTO saves VALUES('RewardCategory', 'WeaponCategory', '2')");
    LogCapture log;
    SaveStore reopened(StorageDatabase::Open(dir.Path()));
    EXPECT_EQ(reopened.Load("SelectedCategory", WeaponCategory::Rocket), WeaponCategory::Rocket);
    EXPECT_EQ(reopened.Load("RewardCategory", WeaponCategory::Sniper), WeaponCategory::Sniper);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"SelectedCategory\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Laser"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"RewardCategory\""));
}

TEST(SaveStore, ListOfIntRoundTrips)
{
    SaveStore store;
    // The empty list matters here: it must come back empty and not be taken for an absent key,
    // which would give {99}. The last case also checks that duplicates and order are kept.
    const std::vector<std::vector<int>> cases = {{}, {0}, {3, 1, 2}, {-5, INT_MAX, INT_MIN, 0, 0}};
    for (const auto& parts : cases)
    {
        store.Save("ChestWeaponParts", parts);
        EXPECT_EQ(store.Load("ChestWeaponParts", std::vector<int>{99}), parts);
    }
}

TEST(SaveStore, RecordRoundTripsFieldByName)
{
    StorageTest::TempDirectory dir;
    {
        SaveStore store(StorageDatabase::Open(dir.Path()));
        store.Save("sniper_1", SampleRecord());
        EXPECT_EQ(store.Load("sniper_1", WeaponSaveData{}), SampleRecord());
    }
    const auto row = StoredRow(dir.Path(), "sniper_1");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->first, "WeaponSaveData");
    // Each field is looked for on its own, so the test fixes the names and number forms but not
    // the order of fields in the record.
    for (const char* field :
         {"\"Unlocked\":true", "\"asReward\":false", "\"Damage\":12.5", "\"AmmoCount\":7",
          "\"ReloadDuration\":0.35", "\"FireRate\":2", "\"RecoilStrength\":0.1", "\"AimSpeed\":1.75"})
        EXPECT_NE(row->second.find(field), std::string::npos) << field << " in " << row->second;
}

TEST(SaveStore, RecordFieldsMissingFromTheSaveKeepTheDefaultAndUnknownOnesAreIgnored)
{
    StorageTest::TempDirectory dir;
    {
        SaveStore store(StorageDatabase::Open(dir.Path()));
        // This save only makes sure that the file and its saves table exist before the raw INSERT
        // below.
        store.Save("seed", 0);
    }
    Execute(dir.Path(), "INSERT INTO saves VALUES('rocket_1', 'WeaponSaveData', "
                        "'{\"Unlocked\":true,\"Damage\":40,\"Colour\":\"red\"}')");
    LogCapture log;
    SaveStore reopened(StorageDatabase::Open(dir.Path()));
    // The planted record holds just two known fields. Damage therefore goes from the default's
    // 12.5 to 40, while AmmoCount stays 7 and the other absent fields keep their sample values.
    // Colour matches no field and must not even cause a warning.
    WeaponSaveData expected = SampleRecord();
    expected.Unlocked = true;
    expected.Damage = 40.0f;
    EXPECT_EQ(reopened.Load("rocket_1", SampleRecord()), expected);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// Each row: what is stored under "key", and a load of another type that must
// give its default and a warning naming the key (and, for records, the field).
struct MismatchCase
{
    // Becomes the suffix of the generated test name, so it must be unique and hold only characters
    // gtest accepts there.
    const char* name;
    const char* type;
    // Pasted between single quotes in an SQL statement, so it must not contain a single quote
    // itself.
    const char* value;
    // Text that must occur in at least one of the warnings from the test's six loads.
    const char* warningFragment;
};

// gtest finds this overload by argument-dependent lookup and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const MismatchCase& c, std::ostream* out)
{
    *out << c.name;
}

class SaveStoreMismatch : public ::testing::TestWithParam<MismatchCase>
{
};

// Loads one planted row as six types in turn. The row's own type must fail because of its content
// and the others because of the tag, and a failed load must not disturb the ones after it.
TEST_P(SaveStoreMismatch, GivesTheDefaultAndAWarningNamingTheKey)
{
    StorageTest::TempDirectory dir;
    {
        SaveStore store(StorageDatabase::Open(dir.Path()));
        store.Save("seed", 0);
    }
    const MismatchCase& c = GetParam();
    const std::string sql =
        std::string("INSERT INTO saves VALUES('key', '") + c.type + "', '" + c.value + "')";
    Execute(dir.Path(), sql.c_str());

    LogCapture log;
    SaveStore store(StorageDatabase::Open(dir.Path()));
    EXPECT_EQ(store.Load("key", 17), 17);
    EXPECT_EQ(store.Load("key", 2.5f), 2.5f);
    EXPECT_TRUE(store.Load("key", true));
    EXPECT_EQ(store.Load("key", std::vector<int>{8}), std::vector<int>{8});
    EXPECT_EQ(store.Load("key", SampleRecord()), SampleRecord());
    EXPECT_EQ(store.Load("key", WeaponCategory::Gun), WeaponCategory::Gun);
    EXPECT_GE(log.Count(LogLevel::Warning), 5u);
    // This covers lines of every level, so an unrelated message logged while opening the store
    // would fail the test too.
    for (const auto& line : log.Lines())
        EXPECT_NE(line.text.find("\"key\""), std::string::npos) << line.text;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warningFragment));
}

// 4294967296 is 2 to the power 32, which would turn into 0 if it were cut to 32 bits instead of
// refused. In [1,"x"] element 0 is fine and element 1 is not, so the warning points at [1] and the
// whole list gives way to the default {8}, not to a partial {1}.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, SaveStoreMismatch,
    ::testing::Values(MismatchCase{"TextUnderIntTag", "int", "\"three\"", "expected a whole number"},
                      MismatchCase{"FractionUnderIntTag", "int", "2.5", "expected a whole number"},
                      MismatchCase{"TooLargeForInt", "int", "4294967296", "fits an int"},
                      MismatchCase{"NotJson", "float", "{oops", "not readable"},
                      MismatchCase{"WrongElement", "list<int>", "[1,\"x\"]", "[1]: expected"},
                      MismatchCase{"WrongRecordField", "WeaponSaveData", "{\"AmmoCount\":\"lots\"}",
                                   "AmmoCount: expected"},
                      MismatchCase{"RecordNotAnObject", "WeaponSaveData", "[]", "expected a WeaponSaveData"},
                      MismatchCase{"UnknownType", "colour", "\"red\"", "stored as colour"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveStore, ALoadOfAnotherTypeThanTheSavedOneGivesTheDefault)
{
    SaveStore store;
    LogCapture log;
    // The number 2 could be read as a float or a bool, but the stored type tag decides: neither
    // load converts it.
    store.Save("Keys", 2);
    EXPECT_EQ(store.Load("Keys", 0.5f), 0.5f);
    EXPECT_FALSE(store.Load("Keys", false));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Keys\" is stored as int, not float"));
    EXPECT_EQ(store.Load("Keys", 0), 2) << "the stored value itself is untouched";
}

TEST(SaveStore, AValueThatCannotBeStoredIsRefusedAndTheEarlierValueKept)
{
    SaveStore store;
    store.Save("Coins", 10.0f);
    // Opened after the first good save, so the warnings below come from the refused values.
    LogCapture log;
    store.Save("Coins", std::numeric_limits<float>::quiet_NaN());
    WeaponSaveData record = SampleRecord();
    store.Save("sniper_1", record);
    // A single bad field refuses the whole record, so the load further down must still find Damage
    // at 12.5.
    record.Damage = std::numeric_limits<float>::infinity();
    store.Save("sniper_1", record);
    EXPECT_EQ(store.Load("Coins", 0.0f), 10.0f);
    EXPECT_EQ(store.Load("sniper_1", WeaponSaveData{}), SampleRecord());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Coins\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Damage: not a finite number"));

    store.Save("SelectedCategory", WeaponCategory::Rocket);
    // The cast makes an enum value with no name. As enums are stored by name there is nothing to
    // write for it, and Rocket stays.
    store.Save("SelectedCategory", static_cast<WeaponCategory>(9));
    EXPECT_EQ(store.Load("SelectedCategory", WeaponCategory::Sniper), WeaponCategory::Rocket);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "9 is not a WeaponCategory value"));
}

TEST(SaveStore, EveryValueSurvivesARestart)
{
    StorageTest::TempDirectory dir;
    {
        SaveStore store(StorageDatabase::Open(dir.Path()));
        store.Save("LevelIndex", 4);
        // Saving a key again replaces its value, so the reopened store must give 5 and not 4.
        store.Save("LevelIndex", 5);
        store.Save("Music", false);
        store.Save("Coins", 1234.56f);
        store.Save("ChestWeaponCategory", WeaponCategory::Rocket);
        store.Save("ChestWeaponParts", std::vector<int>{0, 2});
        store.Save("sniper_1", SampleRecord());
    }
    SaveStore reopened(StorageDatabase::Open(dir.Path()));
    ASSERT_TRUE(reopened.IsPersistent());
    // In this group of loads each default differs from the saved value, so a key lost in the
    // restart cannot pass by accident.
    EXPECT_EQ(reopened.Load("LevelIndex", 0), 5);
    EXPECT_FALSE(reopened.Load("Music", true));
    EXPECT_EQ(reopened.Load("Coins", 0.0f), 1234.56f);
    EXPECT_EQ(reopened.Load("ChestWeaponCategory", WeaponCategory::Sniper), WeaponCategory::Rocket);
    // The extra parentheses keep the comma inside the braces from splitting the macro argument in
    // two.
    EXPECT_EQ(reopened.Load("ChestWeaponParts", std::vector<int>{}), (std::vector<int>{0, 2}));
    EXPECT_EQ(reopened.Load("sniper_1", WeaponSaveData{}), SampleRecord());
}

TEST(SaveStore, EachSaveIsOnDiskWhenItReturns)
{
    StorageTest::TempDirectory dir;
    SaveStore store(StorageDatabase::Open(dir.Path()));
    store.Save("Keys", 1);
    // The store is still open here, so the row must already be committed for a separate connection
    // to see it; a write put off until the destructor would fail.
    const auto row = StoredRow(dir.Path(), "Keys");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->second, "1");
    store.Save("Keys", 2);
    EXPECT_EQ(StoredRow(dir.Path(), "Keys")->second, "2");
}

TEST(SaveStore, KeysAreBoundNotSpliced)
{
    StorageTest::TempDirectory dir;
    // Pasted into an INSERT, this key would close the string and start a DROP TABLE statement.
    // Bound as a parameter it is plain text, so both this key and the ordinary one must read back.
    const std::string hostile = "x'); DROP TABLE saves; --";
    {
        SaveStore store(StorageDatabase::Open(dir.Path()));
        store.Save(hostile, 3);
        store.Save("Keys", 1);
    }
    SaveStore reopened(StorageDatabase::Open(dir.Path()));
    EXPECT_EQ(reopened.Load(hostile, 0), 3);
    EXPECT_EQ(reopened.Load("Keys", 0), 1);
}

TEST(SaveStore, AFailedWriteIsReportedAndTheSessionKeepsTheValue)
{
    StorageTest::TempDirectory dir;
    SaveStore store(StorageDatabase::Open(dir.Path()));
    store.Save("Coins", 5.0f);

    // Another connection holds the write lock, so the commit cannot happen.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.Path() / "longshot.db").c_str(), &other), SQLITE_OK);
    // The transaction must stay open during the save below, since its lock is what makes the write
    // fail.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        store.Save("Coins", 6.0f);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not save \"Coins\""));
        // The session goes on with 6.0 although the disk still holds 5.0.
        EXPECT_EQ(store.Load("Coins", 0.0f), 6.0f);
    }
    // The lock is released before the row is read, so that it cannot hold up the reading
    // connection.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The failed 6.0 must not have reached the disk later on, once the lock was gone.
    EXPECT_EQ(StoredRow(dir.Path(), "Coins")->second, "5.0");

    // One failed write must not stop later ones: with the lock gone, the next save goes to disk
    // again.
    store.Save("Coins", 7.0f);
    EXPECT_EQ(StoredRow(dir.Path(), "Coins")->second, "7.0");
}
} // namespace
