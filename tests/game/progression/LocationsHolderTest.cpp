/*
 * Checks how the current location follows the level number, where it wraps, and what happens with
 * an empty list or a step below one. The list and the step belong to the fixture's locations
 * object, which the tests change before Boot so that the scene starts with them. Levels advance
 * through the level handler's NextLevel, and the holder moves along with it.
 */
#include "game/progression/LocationsHolder.h"

#include "game/progression/SaveKeys.h"
#include "tests/support/GameWorld.h"

#include <map>

namespace
{
using StaticData::SaveKeys;

using LocationsHolderTest = GameWorld;

TEST_F(LocationsHolderTest, TenLevelsPerLocationRoundFourLocations)
{
    struct Expected
    {
        int location;
        int passed;
        bool noMoreToOpen;
        const char* spawned;
    };
    // Level n gives location (n - 1) / 10 mod 4 with (n - 1) mod 10 levels passed. Level 41 gives
    // 40 / 10 = 4, which wraps to location 0. noMoreToOpen turns true on reaching the last
    // location at level 31 and stays true after the wrap.
    const std::map<int, Expected> checks = {
        {1, {0, 0, false, "L0"}},  {10, {0, 9, false, "L0"}}, {11, {1, 0, false, "L1"}},
        {20, {1, 9, false, "L1"}}, {21, {2, 0, false, "L2"}}, {31, {3, 0, true, "L3"}},
        {40, {3, 9, true, "L3"}},  {41, {0, 0, true, "L0"}},  {50, {0, 9, true, "L0"}},
    };
    Boot();
    // All fifty levels are really loaded, since the holder's state builds up from one to the next;
    // the full comparison is made only at those in the table.
    for (int level = 1; level <= 50; ++level)
    {
        if (level > 1)
        {
            Handler().NextLevel();
            StepUntilLoaded();
        }
        ASSERT_EQ(Handler().LevelTextIndex(), level);
        auto check = checks.find(level);
        if (check == checks.end())
            continue;
        const Expected& e = check->second;
        EXPECT_EQ(Locations().LocationIndex(), e.location) << "level " << level;
        EXPECT_EQ(Locations().LocationPassedIndex(), e.passed) << "level " << level;
        EXPECT_EQ(Locations().NoMoreLocationsToOpen(), e.noMoreToOpen) << "level " << level;
        ASSERT_NE(Locations().currentLocation.Get(), nullptr) << "level " << level;
        EXPECT_EQ(Locations().currentLocation->title, e.spawned) << "level " << level;
        EXPECT_EQ(&Locations().currentLocation->GetTransform().GetParent()->GetSceneObject(),
                  &Locations().GetSceneObject())
            << "spawned under the holder";
    }
    EXPECT_EQ(Saves().Load(SaveKeys::LocationIndex, -1), 0) << "wrapped after the last location";
}

TEST_F(LocationsHolderTest, NextLocationWrapsAfterTheLast)
{
    // The two saved values agree, as level 35 gives (35 - 1) / 10 = 3. The next index would be 4,
    // which wraps to 0 in a list of four.
    Saves().Save(SaveKeys::LocationIndex, 3);
    Saves().Save(SaveKeys::LevelTextIndex, 35);
    Boot();
    EXPECT_EQ(Locations().GetCurrentLocation().asset, locations->locations[3].asset);
    EXPECT_EQ(Locations().GetNextLocation().asset, locations->locations[0].asset);
}

TEST_F(LocationsHolderTest, WithoutLocationsNothingIsSpawnedAndNothingFails)
{
    // With an empty list both lookups return an empty reference, which tests as false, and the
    // level number still moves on from 1 to 2.
    locations->locations.clear();
    Boot();
    EXPECT_EQ(Locations().currentLocation.Get(), nullptr);
    EXPECT_FALSE(Locations().GetCurrentLocation());
    EXPECT_FALSE(Locations().GetNextLocation());
    Handler().NextLevel();
    StepUntilLoaded();
    EXPECT_EQ(Handler().LevelTextIndex(), 2);
}
TEST_F(LocationsHolderTest, AStepBelowOneIsReportedAndChangesTheLocationEveryLevel)
{
    // The result is the same as for a step of 1: level 2 is already at location 1, with no levels
    // passed there.
    locations->changeStep = 0;
    Boot();
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "changeStep 0"));
    Handler().NextLevel();
    StepUntilLoaded();
    EXPECT_EQ(Locations().LocationIndex(), 1);
    EXPECT_EQ(Locations().LocationPassedIndex(), 0);
}
} // namespace
