/*
 * Checks how the level handler moves the game from level to level and what it keeps in the save
 * store. An advance counts up the level number, lets the controller and the locations holder react
 * to an event, saves its own numbers and then asks for a scene load that happens in a later frame.
 * The handler object survives that load while the rest of the level is built anew. Stored values
 * are set before Boot because they are read there, and the tests on disk repeat an advance with
 * one write failing each time.
 */
#include "game/progression/LevelHandler.h"

#include "engine/core/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "engine/storage/StorageDatabase.h"
#include "game/progression/SaveKeys.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/support/FailAtEveryWrite.h"
#include "tests/support/GameWorld.h"

#include <vector>

namespace
{
using StaticData::SaveKeys;

using LevelHandlerTest = GameWorld;

TEST_F(LevelHandlerTest, FirstStartReadsEveryDefault)
{
    Boot();
    EXPECT_EQ(Handler().LevelTextIndex(), 1);
    EXPECT_EQ(Handler().LevelIndex(), 0);
    EXPECT_EQ(Handler().MainScene(), "Main");
    EXPECT_EQ(Game().LevelDataIndex(), 0);
    EXPECT_EQ(Game().KeysCollected(), 0);
    EXPECT_TRUE(Game().AudioOn());
    EXPECT_TRUE(Game().HapticsOn());
    EXPECT_TRUE(Game().MusicOn());
    EXPECT_EQ(Game().RewardWeaponIndex(), -1);
    EXPECT_EQ(Game().RewardWeaponCategory(), WeaponCategory::Sniper);
    EXPECT_EQ(Game().State(), GameState::Initial);
    EXPECT_EQ(Locations().LocationIndex(), 0);
    EXPECT_EQ(Locations().LocationPassedIndex(), 0);
    EXPECT_EQ(SpawnedLevel(), "Level_0");
    EXPECT_EQ(Handler().RememberedGameControl(), &Game());
    EXPECT_EQ(mainBuilds, 1) << "the scene already there is not loaded again";

    // Reading the defaults writes none of them.
    for (const char* key :
         {SaveKeys::LevelIndex, SaveKeys::LevelTextIndex, SaveKeys::LevelDataIndex, SaveKeys::LocationIndex,
          SaveKeys::Keys, SaveKeys::RewardWeaponIndex, SaveKeys::RewardWeaponCategory, SaveKeys::Coins})
        EXPECT_FALSE(Saves().HasKey(key)) << key;
    for (const std::string& key : {SaveKeys::SoundState, SaveKeys::HapticsState, SaveKeys::MusicState})
        EXPECT_FALSE(Saves().HasKey(key)) << key;
}

struct SceneCycleCase
{
    // These come after the main scene in the build, so a build with two extra scenes has three,
    // and an empty list leaves the main scene alone.
    std::vector<std::string> extraScenes;
    std::vector<int> sceneIndices; // at levels 1, 2, 3, 4
};

class LevelHandlerSceneCycleTest : public GameWorld, public ::testing::WithParamInterface<SceneCycleCase>
{
};

TEST_P(LevelHandlerSceneCycleTest, SceneIndexCyclesOverTheBuildWhileTheLevelNumberGrows)
{
    UseExtraScenes(GetParam().extraScenes);
    Boot();
    // The boot already shows level 1, so its index goes in first and the loop adds levels 2 to 4.
    std::vector<int> seen{Handler().LevelIndex()};
    for (int level = 2; level <= 4; ++level)
    {
        Handler().NextLevel();
        StepUntilLoaded();
        EXPECT_EQ(Handler().LevelTextIndex(), level);
        EXPECT_EQ(engine.Scenes().GetActiveSceneName(), "Main") << "every level reloads the main scene";
        seen.push_back(Handler().LevelIndex());
    }
    EXPECT_EQ(seen, GetParam().sceneIndices);
    // One build at the boot and one for each of the three advances.
    EXPECT_EQ(mainBuilds, 4);
}

// The index is (level - 1) modulo the number of scenes. With three scenes level 3 gives 2 and
// level 4 wraps to 0; with one scene it stays 0 while the level number keeps growing.
INSTANTIATE_TEST_SUITE_P(Builds, LevelHandlerSceneCycleTest,
                         ::testing::Values(SceneCycleCase{{}, {0, 0, 0, 0}},
                                           SceneCycleCase{{"Second", "Third"}, {0, 1, 2, 0}}));

TEST_F(LevelHandlerTest, NextLevelCommitsTheTemplateAndLocationBeforeItsOwnNumbersThenLoads)
{
    Saves().Save(SaveKeys::LevelTextIndex, 10);
    Saves().Save(SaveKeys::LevelIndex, 0);
    Boot();
    // Level 10 has nine passed levels behind it in the first location, so the next advance must
    // also change the location. That puts all the saved values an advance can touch into one test.
    ASSERT_EQ(Locations().LocationPassedIndex(), 9);

    struct Snapshot
    {
        int levelDataIndex, locationIndex, levelIndex, levelTextIndex;
    };
    auto snapshot = [this]
    {
        // Reads the store and not the objects, because the order of saving is what is tested. A
        // value not yet saved shows up as -1.
        return Snapshot{Saves().Load(SaveKeys::LevelDataIndex, -1), Saves().Load(SaveKeys::LocationIndex, -1),
                        Saves().Load(SaveKeys::LevelIndex, -1), Saves().Load(SaveKeys::LevelTextIndex, -1)};
    };
    // Subscribed after the controller and the locations holder, so it hears
    // the event after both of them.
    std::vector<Snapshot> duringEvent;
    Handler().OnNextLevel.Subscribe([&] { duringEvent.push_back(snapshot()); });
    std::vector<Snapshot> duringLoad;
    // Set after Boot, so it hears only the reload. It runs while the new scene is being built, by
    // which time all the numbers must be in the store.
    onBuildMain = [&](Engine::Engine&) { duringLoad.push_back(snapshot()); };

    Handler().NextLevel();
    ASSERT_EQ(duringEvent.size(), 1u);
    EXPECT_EQ(duringEvent[0].levelDataIndex, 1);
    EXPECT_EQ(duringEvent[0].locationIndex, 1) << "level 11 opens the second location";
    EXPECT_EQ(duringEvent[0].levelTextIndex, 10) << "the handler's numbers are saved after the event";
    EXPECT_EQ(duringEvent[0].levelIndex, 0);
    EXPECT_EQ(Handler().LevelTextIndex(), 11) << "handlers already see the new number";
    EXPECT_EQ(mainBuilds, 1) << "the load waits for a later frame";

    StepUntilLoaded();
    ASSERT_EQ(duringLoad.size(), 1u);
    EXPECT_EQ(duringLoad[0].levelTextIndex, 11);
    EXPECT_EQ(duringLoad[0].levelIndex, 0) << "one scene in the build";
    EXPECT_EQ(SpawnedLevel(), "Level_1");
    EXPECT_EQ(Locations().LocationIndex(), 1);
    EXPECT_EQ(Locations().LocationPassedIndex(), 0);
}

TEST_F(LevelHandlerTest, RetryKeepsLevelTemplateAndLocation)
{
    // None of the three values is a default, so a retry that fell back to a first start would show
    // in each of them.
    Saves().Save(SaveKeys::LevelTextIndex, 12);
    Saves().Save(SaveKeys::LevelDataIndex, 2);
    Saves().Save(SaveKeys::LocationIndex, 1);
    Boot();
    Controls::LevelHandler* survivor = &Handler();
    // By reference, not address: the allocator may put the new controller
    // where the old one was.
    const Engine::Ref<Controls::GameControl> firstGame = &Game();
    int restarts = 0;
    Handler().OnRestart.Subscribe([&] { ++restarts; });

    Handler().Restart();
    StepUntilLoaded();

    EXPECT_EQ(restarts, 1);
    // One build for the boot and one for the retry.
    EXPECT_EQ(mainBuilds, 2);
    EXPECT_EQ(&Handler(), survivor) << "the handler survives; the scene's copy removed itself";
    EXPECT_EQ(engine.Scenes().FindObjectsOfType<Controls::LevelHandler>().size(), 1u);
    EXPECT_EQ(firstGame.Get(), nullptr) << "the first scene's controller went with it";
    EXPECT_EQ(Handler().LevelTextIndex(), 12);
    EXPECT_EQ(Game().LevelDataIndex(), 2);
    EXPECT_EQ(SpawnedLevel(), "Level_2");
    EXPECT_EQ(Locations().LocationIndex(), 1);
    EXPECT_EQ(Saves().Load(SaveKeys::LevelTextIndex, 0), 12);
}

TEST_F(LevelHandlerTest, ASecondRequestWhileTheSceneLoadsIsIgnored)
{
    Boot();
    Handler().NextLevel();
    Handler().NextLevel();
    // The extra advance and the retry are dropped, not queued for later. Only the first request
    // counts: level 2, template 1 and one more build.
    Handler().Restart();
    StepUntilLoaded();

    EXPECT_EQ(Handler().LevelTextIndex(), 2);
    EXPECT_EQ(Game().LevelDataIndex(), 1);
    EXPECT_EQ(mainBuilds, 2);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "still loading"));

    Handler().NextLevel();
    StepUntilLoaded();
    EXPECT_EQ(Handler().LevelTextIndex(), 3) << "accepted again once the load is done";
}

TEST_F(LevelHandlerTest, StoredIndicesThatNoLongerFitAreBroughtBackIntoTheirLists)
{
    // Each value is outside its range and is repaired in its own way. Level numbers start at 1, so
    // 0 becomes 1; location 9 of 4 wraps to 9 % 4 = 1; five keys are cut to the maximum of two.
    Saves().Save(SaveKeys::LevelTextIndex, 0);
    Saves().Save(SaveKeys::LevelDataIndex, 7);
    Saves().Save(SaveKeys::LocationIndex, 9);
    Saves().Save(SaveKeys::Keys, 5);
    Boot();

    EXPECT_EQ(Handler().LevelTextIndex(), 1);
    EXPECT_EQ(Game().LevelDataIndex(), 1) << "7 in a list of 3 is the second template of its round";
    EXPECT_EQ(SpawnedLevel(), "Level_1");
    EXPECT_EQ(Locations().LocationIndex(), 1);
    ASSERT_NE(Locations().currentLocation.Get(), nullptr);
    EXPECT_EQ(Locations().currentLocation->title, "L1");
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "outside the 3 templates"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "outside the 4 locations"));
    EXPECT_EQ(Game().KeysCollected(), 2) << "no more keys than can be held";
}
TEST_F(LevelHandlerTest, ForBuildEverySceneOfTheBuildIsALevel)
{
    UseExtraScenes({"Second", "Third"});
    // An index beyond the build is not wrapped as a template index is: 7 % 3 would be the second
    // scene, but play goes on in the main scene, and the first advance below leads to the second.
    Saves().Save(SaveKeys::LevelIndex, 7); // the build had more scenes once
    onBuildMain = [](Engine::Engine& world)
    { world.Scenes().FindObjectOfType<Controls::LevelHandler>()->forBuild = true; };
    Boot();
    StepUntilLoaded();
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "outside the build of 3 scenes"));
    EXPECT_EQ(Handler().MainScene(), "Main");
    EXPECT_EQ(engine.Scenes().GetActiveSceneName(), "Main");

    std::vector<std::string> played;
    for (int level = 0; level < 3; ++level)
    {
        Handler().NextLevel();
        // NextLevel only asks for the load, which runs in a later frame, so the active scene is
        // read after two steps.
        Step(2);
        played.push_back(engine.Scenes().GetActiveSceneName());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"Second", "Third", "Main"}));
    EXPECT_EQ(Handler().LevelIndex(), 0);
    EXPECT_EQ(Saves().Load(SaveKeys::LevelIndex, -1), 0);
}
// Level 10 of a two-scene build on a store on disk, advanced to level 11
// with the store's fail point at one of the advance's writes.
class AdvanceOnDisk : public GameWorld
{
public:
    void TestBody() override {}

    // True when the fail point went off.
    bool Advance(const std::filesystem::path& dir, int failAt)
    {
        Engine::Storage::Open(dir);
        // Level 10 makes the advance change the location too, and the second scene below moves the
        // scene index from 0 to 1. Without them two of the four values would look the same before
        // and after.
        Saves().Save(SaveKeys::LevelTextIndex, 10);
        UseExtraScenes({"Second"});
        Boot();
        // Armed after Boot, so that only the writes of the advance are counted.
        Saves().Database().ArmFailPoint(failAt);
        Handler().NextLevel();
        const bool hit = Saves().Database().FailPointHit();
        Saves().Database().ArmFailPoint(0); // what the next level's load saves is not part of it
        return hit;
    }
};

// How many of the advance's four values the next start reads as advanced.
int AdvancedOnDisk(const std::filesystem::path& dir)
{
    // Opens the directory without a game world, as a later start would. The defaults of 0 match
    // none of the advanced values, so a missing entry counts as not advanced.
    Engine::SaveStore stored(Engine::StorageDatabase::Open(dir));
    return int(stored.Load(SaveKeys::LevelDataIndex, 0) == 1) +
           int(stored.Load(SaveKeys::LocationIndex, 0) == 1) +
           int(stored.Load(SaveKeys::LevelIndex, 0) == 1) +
           int(stored.Load(SaveKeys::LevelTextIndex, 0) == 11);
}

TEST(LevelHandlerOnDisk, AKillAtAnyWriteOfALevelAdvanceLeavesAllOfItOrNone)
{
    const int writes = Testing::FailAtEveryWrite(
        [](int failAt)
        {
            StorageTest::TempDirectory dir;
            bool hit = false;
            {
                AdvanceOnDisk world;
                hit = world.Advance(dir.Path(), failAt);
            }
            // An advance saved in part would count 1 to 3 and fail either way. The world is
            // already gone here, so nothing is read from its memory.
            EXPECT_EQ(AdvancedOnDisk(dir.Path()), hit ? 0 : 4);
            return hit;
        });
    Engine::Storage::Reset();
    EXPECT_EQ(writes, 5) << "the template, the location, both numbers and the commit";
}
} // namespace
