/*
 * Runs the shipped content from engine start into the second level, once on in-memory storage and
 * once on a folder shared by two runs in a row. ProgramRun owns the engine and the log capture,
 * and the tests reach the scene's objects through static Instance pointers. Storage and UI outlive
 * a run as well, so the fixture resets both after each test, and the first run must be gone before
 * the second begins. Storage has to be opened before Boot, because the scene reads its progress as
 * it starts.
 */
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "game/GameTypes.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelHandler.h"
#include "game/progression/LocationsHolder.h"
#include "game/progression/MoneyHolder.h"
#include "game/progression/SaveKeys.h"
#include "game/ui/framework/UiScreenManager.h"
#include "game/weapons/WeaponsController.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/support/UiReset.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
using StaticData::SaveKeys;

// One run of the program on the shipped content: an engine that loads the
// main scene and plays on the process's progress store.
class ProgramRun
{
public:
    ProgramRun()
    {
        // Types are registered before any content is loaded, so that the type names in the content
        // can be matched to classes.
        Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
        RegisterGameTypes(Engine::TypeRegistry::Global());
        engine.Scenes().SetSource(std::make_unique<Engine::ContentSceneSource>(
            std::make_shared<Engine::ContentDatabase>(LONGSHOT_CONTENT_DIR)));
    }
    // Destroys the scene objects while the engine and the log capture are still whole, as members
    // go only after this body has run.
    ~ProgramRun() { engine.Scenes().DestroyAll(); }

    void Boot()
    {
        ASSERT_TRUE(engine.Scenes().LoadScene("Main"));
        engine.Step(1.0f / 60.0f);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            engine.Step(1.0f / 60.0f);
    }

    Controls::GameControl& Game() const { return *Controls::GameControl::Instance; }
    Controls::LevelHandler& Handler() const { return *Controls::LevelHandler::Instance; }
    // Gives an empty text when no level is spawned, so a comparison fails with a readable message
    // instead of a null dereference.
    std::string Level() const { return Game().currentLevel ? Game().currentLevel->GetName() : ""; }

    // Declared before the engine, so it is built first and destroyed last and is there for the
    // engine's whole life.
    Engine::LogCapture logs;
    Engine::Engine engine{7};
};

class MainSceneTest : public ::testing::Test
{
protected:
    MainSceneTest() { Testing::ResetUi(); }
    ~MainSceneTest() override
    {
        Engine::Storage::Reset();
        Testing::ResetUi();
    }

    static bool Shows(const char* key) { return Module::Ui::UiScreenManager::Instance->IsScreenActive(key); }
};

TEST_F(MainSceneTest, TheShippedMainScenePlaysALevelAndMovesOn)
{
    Engine::Storage::OpenInMemory();
    ProgramRun run;
    run.Boot();
    ASSERT_NE(Controls::GameControl::Instance.Get(), nullptr);
    EXPECT_EQ(run.Level(), "Level_1");
    ASSERT_NE(Controls::LocationsHolder::Instance->currentLocation.Get(), nullptr);
    EXPECT_EQ(Controls::LocationsHolder::Instance->currentLocation->title, "CITY");

    ASSERT_NE(Module::Ui::UiScreenManager::Instance.Get(), nullptr);
    EXPECT_TRUE(Shows("Ingame"));

    run.Game().StartGame();
    run.Game().Win();
    // 90 frames of 1/60 second are 1.5 seconds, which gives the win screen time to appear.
    run.Frames(90);
    EXPECT_TRUE(Shows("Win"));
    run.Game().WinScreenPassed(false);
    // Passing the win screen asks for the next level; two frames cover the load and the start of
    // the new scene.
    run.Frames(2);
    EXPECT_EQ(run.Handler().LevelTextIndex(), 2);
    EXPECT_EQ(run.Level(), "Level_2");
    EXPECT_EQ(run.Game().State(), GameState::Initial);
    EXPECT_TRUE(Shows("Ingame"));
    EXPECT_FALSE(Shows("Win"));
    EXPECT_EQ(run.logs.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(MainSceneTest, ARestartedProgramKeepsEverythingThePreviousRunWrote)
{
    StorageTest::TempDirectory dir;
    // Declared outside the block because the second run is compared with the reward chosen in the
    // first.
    int rewardIndex = -1;
    {
        Engine::Storage::Open(dir.Path());
        ProgramRun first;
        first.Boot();
        first.Game().KeyCollect({0, 1, 0});
        Controls::MoneyHolder::Instance->Add(135.0f);
        first.Game().SetMusic(false);
        first.Game().SetHaptics(false);
        first.Game().SaveSettingsData();
        // The reward has to be asked for before its index is read, because the index is -1 in a
        // game that has none yet.
        ASSERT_NE(first.Game().GetWeaponReward(), nullptr);
        rewardIndex = first.Game().RewardWeaponIndex();
        // The win screen is passed at once, without the 90 frames of the test above, so saving
        // must not depend on the screen having been shown.
        first.Game().Win();
        first.Game().WinScreenPassed(false);
        first.Frames(2);
        ASSERT_EQ(first.Handler().LevelTextIndex(), 2);
        // Storage is reset while the first run's objects still exist, so whatever the second run
        // finds was saved during play and not at teardown.
        Engine::Storage::Reset();
    }

    Engine::Storage::Open(dir.Path());
    // On storage held only in memory, the checks below would say nothing about a restart.
    ASSERT_TRUE(Engine::Storage::IsPersistent());
    ProgramRun second;
    second.Boot();
    EXPECT_EQ(second.Handler().LevelTextIndex(), 2);
    EXPECT_EQ(second.Game().LevelDataIndex(), 1);
    EXPECT_EQ(second.Level(), "Level_2");
    EXPECT_EQ(second.Game().KeysCollected(), 1);
    EXPECT_EQ(Controls::MoneyHolder::Instance->Money(), 135.0f);
    EXPECT_FALSE(second.Game().MusicOn());
    EXPECT_FALSE(second.Game().HapticsOn());
    EXPECT_TRUE(second.Game().AudioOn());
    EXPECT_EQ(second.Game().RewardWeaponIndex(), rewardIndex);
    EXPECT_EQ(second.Game().RewardWeaponCategory(), WeaponCategory::Sniper);
    const auto& snipers = Controls::WeaponsController::Instance->snipers;
    EXPECT_TRUE(snipers.at(0).unlocked);
    EXPECT_FALSE(snipers.at(static_cast<std::size_t>(rewardIndex)).asReward) << "the promise was saved";
    // Level 2 is still in the first location, so the key was never written and the fallback of -1
    // comes back.
    EXPECT_EQ(Engine::Storage::Saves().Load(SaveKeys::LocationIndex, -1), -1) << "no location change yet";
}
} // namespace
