/*
 * Pins the texts under which progress is stored, the names and numbers of the weapon categories,
 * and the defaults read from an empty data folder. A changed key text would leave values saved
 * under the old text unread, so the expected texts are spelled out here instead of being derived
 * from the constants. The last test goes through a real database in a temporary folder and also
 * requires a silent log.
 */
#include "game/progression/SaveKeys.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"
#include "game/progression/WeaponSaveData.h"
#include "game/weapons/WeaponCategory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace
{
using StaticData::SaveKeys;
using Weapons::WeaponSaveData;

TEST(SaveKeys, EveryKeyHasItsStoredText)
{
    // The stored text does not always follow the constant's name: ChestsWeaponIndex is stored as
    // ChestWeaponIndex, RewardWeaponIndex as RewardIndex and SoundState as Sounds.
    const std::vector<std::pair<std::string_view, std::string_view>> keys = {
        {SaveKeys::LevelIndex, "LevelIndex"},
        {SaveKeys::LevelTextIndex, "LevelTextIndex"},
        {SaveKeys::LevelDataIndex, "LevelDataIndex"},
        {SaveKeys::Coins, "Coins"},
        {SaveKeys::Keys, "Keys"},
        {SaveKeys::SelectedSkin, "SelectedSkin"},
        {SaveKeys::SelectedCategory, "SelectedCategory"},
        {SaveKeys::LocationIndex, "LocationIndex"},
        {SaveKeys::RewardFill, "RewardFill"},
        {SaveKeys::MoveSensivity, "MoveSensivity"},
        {SaveKeys::ChestsWeaponCategory, "ChestWeaponCategory"},
        {SaveKeys::ChestsWeaponIndex, "ChestWeaponIndex"},
        {SaveKeys::ChestsWeaponParts, "ChestWeaponParts"},
        {SaveKeys::RewardWeaponIndex, "RewardIndex"},
        {SaveKeys::RewardWeaponCategory, "RewardCategory"},
        {SaveKeys::SoundState, "Sounds"},
        {SaveKeys::HapticsState, "Haptics"},
        {SaveKeys::MusicState, "Music"},
    };
    for (const auto& [key, text] : keys)
        EXPECT_EQ(key, text);
}

TEST(SaveKeys, SelectedWeaponKeyIsTheCategoryNameThenSelectedSkin)
{
    // The category's name is part of the key, so renaming a category would move its saved
    // selection to another key.
    EXPECT_EQ(SaveKeys::SelectedSkinKey(WeaponCategory::Sniper), "SniperSelectedSkin");
    EXPECT_EQ(SaveKeys::SelectedSkinKey(WeaponCategory::Rocket), "RocketSelectedSkin");
    EXPECT_EQ(SaveKeys::SelectedSkinKey(WeaponCategory::Riffle), "RiffleSelectedSkin");
}

TEST(SaveKeys, WeaponCategoryNamesMatchTheirValues)
{
    EXPECT_EQ(static_cast<int>(WeaponCategory::Sniper), 0);
    EXPECT_EQ(static_cast<int>(WeaponCategory::Rocket), 1);
    EXPECT_EQ(static_cast<int>(WeaponCategory::Riffle), 2);
    EXPECT_EQ(static_cast<int>(WeaponCategory::Gun), 3);
    const auto& info = Engine::EnumInfoOf<WeaponCategory>();
    EXPECT_EQ(info.name, "WeaponCategory");
    EXPECT_EQ(info.NameList(), "Sniper, Rocket, Riffle, Gun");
    // This walks the registered values themselves, so a category added later has its name lookup
    // checked too, once the fixed list above is extended.
    for (const auto& [name, value] : info.values)
        EXPECT_EQ(*info.NameOf(value), name);
}

using Default = std::variant<bool, int, float, WeaponCategory, std::vector<int>, WeaponSaveData>;

// A first start on a new data folder: every key reads the default its owner
// passes, and nothing is reported.
TEST(SaveKeys, AFirstStartReadsEveryDefault)
{
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/longshot-firststart-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path root = pattern;
    // Only the root folder exists at this point; the two levels below it are still missing when
    // Prepare is called.
    const auto dataDir = Engine::DataDirectory::Prepare((root / "data" / "longshot").string());
    ASSERT_TRUE(dataDir);

    // Capture starts before the database is opened, and the stores go out of scope before the log
    // is checked, so messages from opening, reading and closing all count.
    Engine::LogCapture log;
    {
        auto database = Engine::StorageDatabase::Open(*dataDir);
        Engine::SaveStore saves(database);
        Engine::PreferenceStore preferences(database);
        // A store that keeps nothing on disk could return the same fallbacks, so persistence is
        // established before the table is read.
        ASSERT_TRUE(saves.IsPersistent());

        // The fields are all non-zero, so a Load that handed back a zeroed record instead of the
        // fallback would be noticed.
        const WeaponSaveData catalogueState{true, true, 10.0f, 4, 1.0f, 1.0f, 1.0f, 1.0f};
        // The literal's type selects the variant alternative and with it the type that Load is
        // called for: 0 reads an int, 0.0f a float. The -1 entries also tell a returned fallback
        // from a plain zero.
        const std::vector<std::pair<std::string, Default>> table = {
            {SaveKeys::LevelIndex, 0},
            {SaveKeys::LevelTextIndex, 1},
            {SaveKeys::LevelDataIndex, 0},
            {SaveKeys::LocationIndex, 0},
            {SaveKeys::Keys, 0},
            {SaveKeys::SoundState, true},
            {SaveKeys::HapticsState, true},
            {SaveKeys::MusicState, true},
            {SaveKeys::RewardWeaponCategory, WeaponCategory::Sniper},
            {SaveKeys::RewardWeaponIndex, -1},
            {SaveKeys::Coins, 0.0f},
            {SaveKeys::SelectedCategory, WeaponCategory::Sniper},
            {SaveKeys::SelectedSkinKey(WeaponCategory::Sniper), 0},
            {SaveKeys::SelectedSkinKey(WeaponCategory::Rocket), 0},
            {SaveKeys::SelectedSkinKey(WeaponCategory::Riffle), 0},
            {"sniper_1", catalogueState},
            {SaveKeys::ChestsWeaponCategory, WeaponCategory::Sniper},
            {SaveKeys::ChestsWeaponIndex, -1},
            {SaveKeys::ChestsWeaponParts, std::vector<int>{}},
            {SaveKeys::RewardFill, 0.0f},
            {SaveKeys::MoveSensivity, 0},
        };
        // The key is captured under its own name explicitly because a default capture does not
        // take in structured bindings before C++20.
        for (const auto& [key, fallback] : table)
            std::visit([&, &key = key](const auto& value)
                       { EXPECT_EQ(saves.Load(key, value), value) << key; },
                       fallback);
        // Played time is read from the preference store, not from the save store, although both
        // share one database.
        EXPECT_EQ(preferences.GetInt("playedTime", 0), 0);
    }
    // The message is evaluated only on failure, so taking the first line does not touch an empty
    // list when the test passes.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    std::filesystem::remove_all(root);
}
} // namespace
