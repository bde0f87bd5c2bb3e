/*
 * Boots a small game world per test and checks the level controller: which of win and lose counts,
 * its delayed screen calls, keys, settings, time scale, rewards and the chest room. The tests step
 * frames by hand, so delays are measured exactly, and they read results back both from the
 * controller and from the save store. A scene load replaces the controller, so subscriptions and
 * fields set on it must be set again afterwards. Saved values have to be in the store before Boot,
 * which is when the controller reads them. The last test reopens a store on disk after a failed
 * write.
 */
#include "game/progression/GameControl.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "engine/storage/StorageDatabase.h"
#include "game/bots/BotsHolder.h"
#include "game/combat/CameraController.h"
#include "game/combat/SoundsHolder.h"
#include "game/progression/GameLabels.h"
#include "game/progression/MissionsSystem.h"
#include "game/progression/SaveKeys.h"
#include "game/toolkit/KorrinToolKit.h"
#include "game/toolkit/core/ManualWallClock.h"
#include "game/toolkit/core/MemoryPreferences.h"
#include "game/toolkit/core/ToolkitPreferences.h"
#include "game/toolkit/core/WallClock.h"
#include "game/weapons/WeaponsController.h"
#include "sdk/GameAnalytics.h"
#include "sdk/Haptics.h"
#include "sdk/MainThreadQueue.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/support/FailAtEveryWrite.h"
#include "tests/support/GameWorld.h"
#include "tests/support/ToolkitReset.h"

#include <string>
#include <vector>

namespace
{
using Controls::GameControl;
using StaticData::SaveKeys;

class GameControlTest : public GameWorld
{
protected:
    // The haptics switch is static state that outlives the fixture, so it is reset on both sides
    // of a test. Otherwise a test that turns it on or off would change where the next one starts.
    GameControlTest() { Sdk::Haptics::ResetForTests(); }
    ~GameControlTest() override { Sdk::Haptics::ResetForTests(); }

    // Boots and records the controller's events.
    void BootAndListen()
    {
        // Boot comes first because the subscriptions go on the controller it creates; events
        // raised during the boot itself are therefore not recorded.
        Boot();
        Listen();
    }

    void Listen()
    {
        // All four events go into one list, so a test compares their order as well as their
        // number. The subscriptions belong to the current controller: after a reload Listen has to
        // be called again.
        Game().OnWin.Subscribe([this] { events.push_back("win"); });
        Game().OnLose.Subscribe([this] { events.push_back("lose"); });
        Game().OnGameStart.Subscribe([this] { events.push_back("start"); });
        Game().OnKeyCollect.Subscribe([this](int count, glm::vec3)
                                      { events.push_back("key " + std::to_string(count)); });
    }

    // The audio system and a sounds holder whose win sound it counts.
    Engine::AudioSystem& UseWinSound()
    {
        // Call this before Boot. The sounds holder is made by the build hook, which runs while the
        // main scene is being built, so a hook set later would miss the first level.
        auto& audio = engine.AddSystem<Engine::AudioSystem>(Engine::FramePhase::Render);
        audio.LoadBuiltInClips();
        onBuildMain = [](Engine::Engine& world)
        {
            Engine::SceneObject& object = world.CreateObject("Sounds");
            auto* source = object.AddComponent<Engine::AudioSource>();
            source->clipName = "win";
            object.AddComponent<Gameplay::SoundsHolder>()->win = source;
        };
        return audio;
    }

    Controls::WeaponsController& Weapons() const { return *Controls::WeaponsController::Instance; }

    std::vector<std::string> events;
};

TEST_F(GameControlTest, InitialisingTheLevelSpawnsItsTemplateAndWakesTheCollaborators)
{
    Boot();
    EXPECT_EQ(SpawnedLevel(), "Level_0");
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_EQ(engine.time.targetFrameRate, 60);
    ASSERT_TRUE(Controls::MissionsSystem::Instance->IsInitialized());
    EXPECT_EQ(Controls::MissionsSystem::Instance->Missions().count(BotType::Enemy), 1u);
    // The level template's first frame owns and selects its category.
    EXPECT_TRUE(Weapons().snipers.at(0).unlocked);
    EXPECT_EQ(Weapons().SelectedCategory(), WeaponCategory::Sniper);
}

TEST_F(GameControlTest, TheFirstOfWinAndLoseDecidesTheLevel)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> calls;
        GameState state;
        std::vector<std::string> events;
    };
    // The first deciding call wins and later ones raise no event. Take "a win after a loss": start
    // gives InGame, lose gives Lose, and the win that follows changes neither the state nor the
    // list, leaving start and lose.
    const std::vector<Case> cases = {
        {"two missions complete in one frame", {"win", "win"}, GameState::Win, {"win"}},
        {"a citizen dies after the win", {"start", "win", "lose"}, GameState::Win, {"start", "win"}},
        {"a win after a loss", {"start", "lose", "win"}, GameState::Lose, {"start", "lose"}},
        {"a win before the first touch", {"win", "start"}, GameState::Win, {"win"}},
        {"start twice", {"start", "start"}, GameState::InGame, {"start"}},
    };
    Boot();
    for (const Case& c : cases)
    {
        // Each case is a fresh load of the level, as a retry makes it.
        Handler().Restart();
        StepUntilLoaded();
        // The reload brought a new controller without listeners. The list is emptied and the new
        // controller subscribed, so a case sees only its own events.
        events.clear();
        Listen();
        // Copying each entry into a std::string makes the comparisons below compare text; on the
        // const char* itself they would compare addresses.
        for (const std::string call : c.calls)
        {
            if (call == "win")
                Game().Win();
            else if (call == "lose")
                Game().Lose(LoseCause::CitizenDead, nullptr);
            else
                Game().StartGame();
        }
        EXPECT_EQ(Game().State(), c.state) << c.name;
        EXPECT_EQ(events, c.events) << c.name;
        // This holds even for the first case, which never calls StartGame: a win alone marks the
        // level as started, without raising the start event.
        EXPECT_TRUE(Game().GameStarted()) << c.name;
    }
}

TEST_F(GameControlTest, WinRunsTheSlowMotionAndShowsTheWinScreenAfterOneRealSecond)
{
    Engine::AudioSystem& audio = UseWinSound();
    Boot();
    Game().StartGame();
    Game().Win();
    // Counted after Win, so a sound played by the call itself would not be mistaken for the
    // delayed one.
    const int playsBefore = audio.PlayCount();

    StepSeconds(0.05f);
    EXPECT_EQ(engine.time.timeScale, 1.0f) << "the slow motion waits 0.1 s of game time";
    // Now 0.15 s in. The scale fell to 0.1 at about 0.1 s and has recovered for about 0.05 s at
    // 0.8 per second, which gives roughly 0.14, inside the two bounds below.
    StepSeconds(0.1f);
    EXPECT_GT(engine.time.timeScale, 0.1f);
    EXPECT_LT(engine.time.timeScale, 0.2f) << "down to 0.1, recovering at 0.8 per real second";
    StepSeconds(0.8f);
    EXPECT_LT(engine.time.timeScale, 1.0f);
    EXPECT_EQ(audio.PlayCount(), playsBefore) << "0.95 s of real time";
    StepSeconds(0.1f);
    EXPECT_EQ(audio.PlayCount(), playsBefore + 1) << "the win call runs on real time, slow motion or not";
    EXPECT_EQ(audio.LastPlayed(), audio.GetClip("win"));
    // Climbing from 0.1 to 1 takes 0.9 / 0.8 = 1.125 s, so it ends about 1.23 s after the win. The
    // clock is now at 1.35 s, where an unclamped climb would have passed 1.
    StepSeconds(0.3f);
    EXPECT_EQ(engine.time.timeScale, 1.0f) << "recovered, exactly";
}

TEST_F(GameControlTest, LoseTurnsTheLoseCameraToTheCauseHalfARealSecondLater)
{
    BootAndListen();
    Engine::SceneObject& carrier = CreateObject("Carrier");
    Game().StartGame();
    engine.time.timeScale = 0.0f; // the delay ignores the time scale
    Game().Lose(LoseCause::SuitcaseEscaped, &carrier);

    EXPECT_EQ(Game().LoseCause(), LoseCause::SuitcaseEscaped);
    EXPECT_EQ(StaticData::GameLabels::LoseCause(Game().LoseCause()), "TARGET ESCAPED");
    // The two steps end at 0.45 s and 0.55 s and so bracket the half second: no target just before
    // it, the carrier just after.
    StepSeconds(0.45f);
    EXPECT_EQ(Controls::CameraController::Instance->LoseTarget(), nullptr);
    StepSeconds(0.1f);
    EXPECT_EQ(Controls::CameraController::Instance->LoseTarget(), &carrier);
}

TEST_F(GameControlTest, LoseCameraSkipsACauseThatIsGone)
{
    Boot();
    Engine::SceneObject& car = CreateObject("Car");
    Game().Lose(LoseCause::Killed, &car);
    engine.Destroy(car);
    // The cause is destroyed while the camera call is still pending, and 0.6 s takes the test past
    // the moment it is due. The call has to notice that the object is gone; the loss itself still
    // stands.
    StepSeconds(0.6f);
    EXPECT_EQ(Game().State(), GameState::Lose);
    EXPECT_EQ(Controls::CameraController::Instance->LoseTarget(), nullptr);
}

TEST_F(GameControlTest, KeysStopAtTwoAndAreSavedOnEveryChange)
{
    BootAndListen();
    Game().KeyCollect({1, 2, 3});
    Game().KeyCollect({1, 2, 3});
    Saves().Save(SaveKeys::Keys, 99); // proves the next collect writes again
    Game().KeyCollect({1, 2, 3});
    EXPECT_EQ(Game().KeysCollected(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"key 1", "key 2"})) << "a key dropped at the maximum is lost";
    // The default of -1 is no valid key count, so a missing entry cannot pass for a saved one. The
    // third collect raised no event, yet it replaced the 99 with 2.
    EXPECT_EQ(Saves().Load(SaveKeys::Keys, -1), 2);

    Game().UseKey();
    EXPECT_EQ(Saves().Load(SaveKeys::Keys, -1), 1);
    Game().UseKey();
    Game().UseKey();
    EXPECT_EQ(Game().KeysCollected(), 0) << "never below zero";
    EXPECT_EQ(Saves().Load(SaveKeys::Keys, -1), 0);
    // A reset fills the keys up to the maximum of two; it does not empty them.
    Game().ResetKeys();
    EXPECT_EQ(Saves().Load(SaveKeys::Keys, -1), 2);
}

TEST_F(GameControlTest, SwitchesApplyAtOnceButAreSavedOnlyWhenTheSettingsClose)
{
    auto& audio = engine.AddSystem<Engine::AudioSystem>(Engine::FramePhase::Render);
    // Sound and music are stored with opposite values so that the start shows which one sets the
    // shared volume last. With both on or both off the check could not tell them apart.
    Saves().Save(SaveKeys::SoundState, true);
    Saves().Save(SaveKeys::MusicState, false);
    Saves().Save(SaveKeys::HapticsState, false);
    Boot();
    EXPECT_EQ(audio.MasterVolume(), 0.0f)
        << "sound and music share the master volume; music decides at start";
    EXPECT_FALSE(Sdk::Haptics::IsEnabled());

    Game().SetMusic(true);
    EXPECT_EQ(audio.MasterVolume(), 1.0f);
    // Each switch writes the one master volume directly, so the last call counts: turning sound
    // off silences everything although music was just turned on.
    Game().SetSound(false);
    EXPECT_EQ(audio.MasterVolume(), 0.0f);
    Game().SetHaptics(true);
    EXPECT_TRUE(Sdk::Haptics::IsEnabled());
    EXPECT_EQ(Saves().Load(SaveKeys::MusicState, true), false) << "nothing saved yet";

    Game().SaveSettingsData();
    // Each default is the opposite of the expected value, so an entry that was never written would
    // fail here.
    EXPECT_EQ(Saves().Load(SaveKeys::SoundState, true), false);
    EXPECT_EQ(Saves().Load(SaveKeys::MusicState, false), true);
    EXPECT_EQ(Saves().Load(SaveKeys::HapticsState, false), true);
}

TEST_F(GameControlTest, PauseStopsGameTimeAndResumeRestartsIt)
{
    Boot();
    Game().PauseGame();
    EXPECT_EQ(engine.time.timeScale, 0.0f);
    Game().ResumeGame();
    EXPECT_EQ(engine.time.timeScale, 1.0f);
    Game().PauseGame();
    // ResetTime has to lift a pause by itself, without ResumeGame.
    Game().ResetTime();
    EXPECT_EQ(engine.time.timeScale, 1.0f);
}

TEST_F(GameControlTest, HeadShotBonusPaysPerHeadShotOfTheLevel)
{
    Boot();
    Bots::BotsHolder& bots = *Bots::BotsHolder::Instance;
    EXPECT_EQ(Game().HeadShotBonus(), 0.0f);
    bots.CountHeadShot();
    bots.CountHeadShot();
    bots.CountHeadShot();
    // The bots holder keeps the count and the controller turns it into money when asked: three
    // head shots at 10 each make 30.
    EXPECT_EQ(Game().HeadShotBonus(), 30.0f);
}

TEST_F(GameControlTest, CycleNumbersAndTemplateWrapOverThirtyTemplates)
{
    struct Case
    {
        int levelNumber;
        int templateIndex;
        int cycle;
    };
    // With 30 templates the cycle is (level - 1) / 30 + 1 in whole numbers, and the template is
    // (level - 1) % 30. Level 30 gives 29 / 30 + 1 = 1 and template 29; level 31 gives 30 / 30 + 1
    // = 2 and template 0.
    const Case cases[] = {{1, 0, 1}, {31, 0, 2}, {61, 0, 3}, {30, 29, 1}, {60, 29, 2}};
    UseLevels(30);
    for (const Case& c : cases)
    {
        Saves().Save(SaveKeys::LevelTextIndex, c.levelNumber);
        Saves().Save(SaveKeys::LevelDataIndex, c.templateIndex);
        // The handler survives scene loads and keeps its numbers. It is dropped together with all
        // objects so that Boot reads the values just saved, as a new start would.
        Controls::LevelHandler::ResetInstance();
        DestroyAllObjects();
        Boot();
        EXPECT_EQ(Game().CycleNumber(), c.cycle) << "level " << c.levelNumber;
        EXPECT_EQ(SpawnedLevel(), "Level_" + std::to_string(c.templateIndex));
    }

    // After the 30th template the next level starts the list again.
    Handler().NextLevel();
    StepUntilLoaded();
    // The last case left level 60 on template 29, so this is level 61: the template wraps to 0 and
    // the cycle becomes 60 / 30 + 1 = 3.
    EXPECT_EQ(Game().LevelDataIndex(), 0);
    EXPECT_EQ(SpawnedLevel(), "Level_0");
    EXPECT_EQ(Game().CycleNumber(), 3);
}

// The controller with the toolkit started, as on a device that is online.
class GameControlToolkitTest : public GameControlTest
{
protected:
    GameControlToolkitTest()
    {
        namespace Runtime = Korrin::KorrinToolKit::Runtime;
        Testing::ResetToolkit();
        // The clock and the preferences are swapped in after the reset and before the toolkit
        // starts, so that it starts on the test's own.
        Runtime::WallClock::Use(&clock);
        Runtime::ToolkitPreferences::Use(&preferences);
        Testing::InitialiseToolkitWithAllKeys();
        auto& queue = Sdk::MainThreadQueue::Main();
        // Runs the main-thread work that the start queued, up to one second ahead, so that it does
        // not fall into the test itself.
        queue.Pump(queue.Now() + 1.0);
    }
    ~GameControlToolkitTest() override
    {
        // The order matters: the objects go while the toolkit is still up, then the toolkit, then
        // the two pointers. Both pointers lead to members of this fixture, which die after this
        // body, so they must not stay registered.
        DestroyAllObjects();
        Testing::ResetToolkit();
        Korrin::KorrinToolKit::Runtime::WallClock::Use(nullptr);
        Korrin::KorrinToolKit::Runtime::ToolkitPreferences::Use(nullptr);
    }

    Korrin::KorrinToolKit::Runtime::ManualWallClock clock;
    Korrin::KorrinToolKit::Runtime::MemoryPreferences preferences;
};

TEST_F(GameControlToolkitTest, TheLevelStartReportsTheCycleAndTheTemplatesPlace)
{
    UseLevels(30);
    // Level 31 would normally play template 0. Saving template 4 instead shows that the cycle
    // comes from the level number and the position from the template index, each on its own.
    Saves().Save(SaveKeys::LevelTextIndex, 31);
    Saves().Save(SaveKeys::LevelDataIndex, 4);
    Boot();
    Game().StartGame();
    const auto starts = Sdk::GameAnalytics::Instance().Report().EventsNamed("progression");
    ASSERT_EQ(starts.size(), 1u);
    const auto& fields = starts[0]["fields"];
    EXPECT_EQ(fields["level_number"], 31);
    EXPECT_EQ(fields["level_cycle_number"], 2) << "31 of 30 templates: the second cycle";
    EXPECT_EQ(fields["level_position"], 5) << "the template index, counted from 1";
    EXPECT_EQ(fields["level_type"], "Regular");
}

TEST_F(GameControlTest, TheRewardStaysOnOfferUntilItIsOwned)
{
    Boot();
    Weapons::WeaponConfig* first = Game().GetWeaponReward();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, &Weapons().snipers.at(1)) << "sniper 0 belongs to the player from the first level";
    EXPECT_FALSE(first->asReward) << "promised, so the chest room never picks it";
    // Index and category together name the weapon on offer. Both are saved as soon as it is
    // chosen, so the same offer can be made after a restart.
    EXPECT_EQ(Saves().Load(SaveKeys::RewardWeaponIndex, -1), 1);
    EXPECT_EQ(Saves().Load(SaveKeys::RewardWeaponCategory, WeaponCategory::Gun), WeaponCategory::Sniper);

    EXPECT_EQ(Game().GetWeaponReward(), first) << "declined, it stays the reward";

    // Owned some other way between wins: the next locked one takes its place.
    first->Unlock();
    Weapons::WeaponConfig* second = Game().GetWeaponReward();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->unlocked);
    // Compared with the controller's own index and not a fixed number, so the test leaves open
    // which locked weapon comes next.
    EXPECT_EQ(Saves().Load(SaveKeys::RewardWeaponIndex, -1), Game().RewardWeaponIndex());
}

TEST_F(GameControlTest, NoRewardIsOfferedOnceEveryWeaponIsOwnedOrPromised)
{
    Boot();
    for (auto* list : {&Weapons().snipers, &Weapons().rockets, &Weapons().riffles})
        for (Weapons::WeaponConfig& weapon : *list)
            weapon.Unlock();
    EXPECT_EQ(Game().GetWeaponReward(), nullptr);
    EXPECT_EQ(Game().RewardWeaponIndex(), -1);
    // The default of 5 shows that -1 was really written as "no reward" and is not just a missing
    // entry.
    EXPECT_EQ(Saves().Load(SaveKeys::RewardWeaponIndex, 5), -1);
}

TEST_F(GameControlTest, TwoKeysOpenTheChestRoomOnlyWhileAWeaponIsLeftToWin)
{
    auto chestRoom = content->LoadTemplate("templates/chest/ChestRoom.json");
    ASSERT_NE(chestRoom, nullptr);
    Saves().Save(SaveKeys::Keys, 2);
    Boot();
    Game().chestRoomPrefab = Engine::TemplateRef<Gameplay::ChestRoom>{chestRoom};
    Game().Win();

    Game().WinScreenPassed(false);
    ASSERT_NE(Game().ChestRoom(), nullptr);
    EXPECT_EQ(Game().ChestRoom()->GetTransform().GetPosition(), glm::vec3(0, 60, 0))
        << "where the template puts it";
    Step();
    EXPECT_EQ(Handler().LevelTextIndex(), 1) << "the chest screen ends the sequence";

    Game().ChestRoomPassed();
    StepUntilLoaded();
    EXPECT_EQ(Handler().LevelTextIndex(), 2);

    // Everything owned: two keys but nothing to win, so straight on.
    ASSERT_EQ(Game().KeysCollected(), 2);
    // The prefab is a field of the controller, and the load has just made a new one, so it is set
    // again. With two keys and a prefab in place, the missing weapon is the only reason left to
    // skip the room.
    Game().chestRoomPrefab = Engine::TemplateRef<Gameplay::ChestRoom>{chestRoom};
    for (auto* list : {&Weapons().snipers, &Weapons().rockets, &Weapons().riffles})
        for (Weapons::WeaponConfig& weapon : *list)
            weapon.Unlock();
    Game().Win();
    Game().WinScreenPassed(false);
    EXPECT_EQ(Game().ChestRoom(), nullptr);
    StepUntilLoaded();
    EXPECT_EQ(Handler().LevelTextIndex(), 3);
}

TEST_F(GameControlTest, NextLevelKillsThePendingScreenCalls)
{
    Engine::AudioSystem& audio = UseWinSound();
    Boot();
    Game().Win();
    Game().WinScreenPassed(false); // before the win screen's delayed call ran
    StepUntilLoaded();
    const int plays = audio.PlayCount();
    // The win sound is due one second after the win. Waiting 1.5 s goes past that, so a call that
    // had survived the load would raise the count.
    StepSeconds(1.5f);
    EXPECT_EQ(audio.PlayCount(), plays);
    EXPECT_EQ(Game().State(), GameState::Initial) << "a fresh controller";
}

// A first start on a store on disk choosing its first reward weapon, with the
// store's fail point at one of the choice's writes.
class RewardChoiceOnDisk : public GameWorld
{
public:
    // Makes the fixture a concrete class, so that a test can create one as an ordinary object,
    // once for each write that is to fail.
    void TestBody() override {}

    bool Choose(const std::filesystem::path& dir, int failAt)
    {
        Engine::Storage::Open(dir);
        Boot();
        // Armed after Boot, so that the count covers the writes of the choice and not those of the
        // first start.
        Saves().Database().ArmFailPoint(failAt);
        Weapons::WeaponConfig* reward = Game().GetWeaponReward();
        EXPECT_NE(reward, nullptr);
        // Kept in the fixture because the caller needs it after the world, and the weapon with it,
        // is gone.
        saveKey = reward ? reward->data->saveKey : "";
        return Saves().Database().FailPointHit();
    }

    std::string saveKey;
};

TEST(GameControlOnDisk, TheRewardWeaponAndItsOfferSurviveAKillWholeOrNotAtAll)
{
    const int writes = Testing::FailAtEveryWrite(
        [](int failAt)
        {
            StorageTest::TempDirectory dir;
            bool hit = false;
            std::string saveKey;
            {
                // The inner block ends the world before the directory is opened again, so the
                // checks read what the next start would find on disk.
                RewardChoiceOnDisk world;
                hit = world.Choose(dir.Path(), failAt);
                saveKey = world.saveKey;
            }
            Engine::SaveStore stored(Engine::StorageDatabase::Open(dir.Path()));
            const bool promised =
                stored.HasKey(saveKey) && !stored.Load(saveKey, Weapons::WeaponSaveData{}).asReward;
            // One point for the weapon's record and one for the offer, which here is sniper 1. A
            // choice saved by halves would give 1, which matches neither the 0 of a failed run nor
            // the 2 of a complete one.
            const int chosen = int(promised) + int(stored.Load(SaveKeys::RewardWeaponIndex, -1) == 1);
            EXPECT_EQ(chosen, hit ? 0 : 2);
            return hit;
        });
    // The open store is process-wide, so it is let go here; a later test would otherwise start on
    // it.
    Engine::Storage::Reset();
    EXPECT_EQ(writes, 4) << "the weapon's record, the category, the index and the commit";
}
} // namespace
