/*
 * Runs the shipped content from a first start through wins, losses, level changes and a restart of
 * the program, without a window or sound device. ProgramRun stands for one run: it registers the
 * types, points the scene manager at the content directory and steps frames of 1/60 s. The
 * progress store and the UI instances belong to the process and not to a run, so a test opens a
 * store before it creates a run, and the fixture clears both afterwards. Two runs on one directory
 * show what a restart keeps.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "game/GameTypes.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/PlayerShoot.h"
#include "game/combat/RotateController.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelHandler.h"
#include "game/progression/LocationsHolder.h"
#include "game/progression/MoneyHolder.h"
#include "game/progression/SaveKeys.h"
#include "game/ui/framework/UiEventSystem.h"
#include "game/ui/framework/UiScreenManager.h"
#include "game/weapons/WeaponsController.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/support/UiReset.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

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
        // The types are registered before any scene is loaded, because the content names its
        // components by type. The registry is global, so every run of the process shares it.
        Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
        RegisterGameTypes(Engine::TypeRegistry::Global());
        engine.AddSystem<Engine::AudioSystem>(Engine::FramePhase::Render, Engine::AudioBackend::CreateNull())
            .LoadBuiltInClips();
        engine.Scenes().SetSource(std::make_unique<Engine::ContentSceneSource>(
            std::make_shared<Engine::ContentDatabase>(LONGSHOT_CONTENT_DIR)));
    }
    // Destroys the scene objects while the engine and its systems are still whole; the members
    // themselves go after this body.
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
    std::string Level() const { return Game().currentLevel ? Game().currentLevel->GetName() : ""; }

    // Every warning and error logged so far, one a line.
    std::string Problems() const
    {
        std::string lines;
        // Info lines are left out, so an ordinary start gives an empty string, and a failing
        // comparison prints the offending lines.
        for (const auto& line : logs.Lines())
            if (line.level != Engine::LogLevel::Info)
                lines += line.text + "\n";
        return lines;
    }

    // Declared before the engine, so it is created first and destroyed last and catches what the
    // engine logs while starting and shutting down.
    Engine::LogCapture logs;
    Engine::Engine engine{7};
};

// The screens draw through the manager's UI camera, stacked on this level's
// main camera.
void ExpectUiCameraStacked(Engine::Engine& engine)
{
    Module::Ui::UiScreenManager& manager = *Module::Ui::UiScreenManager::Instance;
    Engine::Camera* ui = manager.UiCamera();
    ASSERT_NE(ui, nullptr);
    Engine::Camera* main = Engine::Camera::Main(engine);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(std::any_of(main->cameraStack.begin(), main->cameraStack.end(),
                            [&](const Engine::Ref<Engine::Camera>& entry) { return entry.Get() == ui; }));
}

Player::PlayerBase& PlayerOf(const Controls::GameControl& game)
{
    return *game.player;
}

// Nothing of the player answers the finger any more.
void ExpectFrozen(const Player::PlayerBase& player)
{
    EXPECT_FALSE(player.controlPoint->IsActiveSelf());
    EXPECT_FALSE(player.GetSceneObject().GetComponent<Controls::RotateController>()->IsRotating());
    EXPECT_FALSE(player.GetSceneObject().GetComponent<Player::PlayerShoot>()->CanShoot());
}

class MainSceneTest : public ::testing::Test
{
protected:
    MainSceneTest() { Testing::ResetUi(); }
    ~MainSceneTest() override
    {
        // Lets go of the store and the UI even when an assertion ended the test early.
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
    // 90 frames are 1.5 s, enough for the win screen, which comes one second after the win.
    run.Frames(90);
    EXPECT_TRUE(Shows("Win"));
    run.Game().WinScreenPassed(false);
    // The load does not run inside the call but in a following frame.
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
    // Declared outside the first run's block, since both runs need the directory.
    StorageTest::TempDirectory dir;
    int rewardIndex = -1;
    {
        Engine::Storage::Open(dir.Path());
        ProgramRun first;
        first.Boot();
        first.Game().KeyCollect({0, 1, 0});
        Controls::MoneyHolder::Instance->Add(135.0f);
        first.Game().SetMusic(false);
        first.Game().SetHaptics(false);
        // The switches above apply at once but are not saved until this call.
        first.Game().SaveSettingsData();
        ASSERT_NE(first.Game().GetWeaponReward(), nullptr);
        rewardIndex = first.Game().RewardWeaponIndex();
        first.Game().Win();
        first.Game().WinScreenPassed(false);
        first.Frames(2);
        ASSERT_EQ(first.Handler().LevelTextIndex(), 2);
        // The store is let go while the first run still stands, so the second run does not depend
        // on saves made as the objects are destroyed.
        Engine::Storage::Reset();
    }

    Engine::Storage::Open(dir.Path());
    // Makes sure that the second run really reads from disk and not from a store in memory, where
    // the checks below would mean nothing.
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
    // Level 2 still lies in the first location. The default of -1 coming back shows that the entry
    // was never written.
    EXPECT_EQ(Engine::Storage::Saves().Load(SaveKeys::LocationIndex, -1), -1) << "no location change yet";
}
TEST_F(MainSceneTest, AnOrdinaryStartWiresTheScreensAndWarnsOfNothing)
{
    Engine::Storage::OpenInMemory();
    ProgramRun run;
    run.Boot();
    run.Frames(2);
    Module::Ui::UiScreenManager& manager = *Module::Ui::UiScreenManager::Instance;
    EXPECT_FALSE(manager.createdEventSystem) << "the scene brings its own event system";
    EXPECT_NE(Module::Ui::UiEventSystem::GetEventSystem(), nullptr);
    ExpectUiCameraStacked(run.engine);

    // The next level is a reload: the manager, its camera and its event
    // system template carry on, and the copy the scene brings back goes.
    run.Game().StartGame();
    run.Game().Win();
    run.Frames(90);
    run.Game().WinScreenPassed(false);
    // Longer than the load needs, so that a warning logged in the frames after it is caught as
    // well.
    run.Frames(40);
    ASSERT_EQ(run.Handler().LevelTextIndex(), 2);
    EXPECT_EQ(Module::Ui::UiScreenManager::Instance.Get(), &manager);
    ExpectUiCameraStacked(run.engine);
    EXPECT_TRUE(Shows("Ingame"));
    EXPECT_EQ(run.Problems(), "");
    // Checked apart from Problems, which leaves out Info lines: a duplicate must not be reported
    // at any level.
    EXPECT_FALSE(run.logs.Contains("Duplicate UiScreenManager"));
}

TEST_F(MainSceneTest, AWinOrALossFreezesThePlayer)
{
    for (const bool win : {true, false})
    {
        SCOPED_TRACE(win ? "win" : "loss");
        Engine::Storage::OpenInMemory();
        ProgramRun run;
        run.Boot();
        run.Game().StartGame();
        run.Frames(2);
        const Player::PlayerBase& player = PlayerOf(run.Game());
        // Turning and the control point must be on first, or the check for a frozen player would
        // pass on one that never moved.
        ASSERT_TRUE(player.GetSceneObject().GetComponent<Controls::RotateController>()->IsRotating());
        ASSERT_TRUE(player.controlPoint->IsActiveSelf());
        if (win)
            run.Game().Win();
        else
            run.Game().Lose(LoseCause::Killed, nullptr);
        // No frame runs in between, so the freeze has to happen inside the Win or Lose call
        // itself.
        ExpectFrozen(player);
        // The fixture cleans up only around the whole test, so each pass clears the store and the
        // UI for the next one.
        Engine::Storage::Reset();
        Testing::ResetUi();
    }
}

TEST_F(MainSceneTest, TheNextLevelStopsTheTweensOfWhatSurvivesTheLoad)
{
    Engine::Storage::OpenInMemory();
    ProgramRun run;
    run.Boot();
    run.Game().Win();
    run.Frames(90);
    // A tween on the screen manager, which outlives the level.
    Engine::Transform& survivor = Module::Ui::UiScreenManager::Instance->GetTransform();
    // Ten seconds is far longer than the few frames until the check, so the tween cannot have
    // ended by itself; if it is inactive, the level change stopped it.
    Engine::Tween drift = run.engine.Tweens().LocalMove(survivor, {0.0f, 100.0f, 0.0f}, 10.0f);
    run.Frames(2);
    ASSERT_TRUE(drift.IsActive());
    run.Game().WinScreenPassed(false);
    run.Frames(2);
    ASSERT_EQ(run.Handler().LevelTextIndex(), 2);
    EXPECT_FALSE(drift.IsActive());
    // The handle being inactive is not enough: the position must also stay put for half a second,
    // at the place where the tween was stopped.
    const glm::vec3 stopped = survivor.GetLocalPosition();
    run.Frames(30);
    EXPECT_EQ(survivor.GetLocalPosition(), stopped);
}
} // namespace
