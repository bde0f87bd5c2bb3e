/*
 * Sets up and clears away the simulated game that the screen tests run in, with fake pointer,
 * clock and preferences in place of the real ones. Construction starts from clean statics and
 * builds the event system and screens; the helpers then win a level, start the toolkit, move SDK
 * time and tap through the input system. Global state is reset at both ends, so one test does not
 * leak into the next.
 */
#include "tests/game/ui/screens/ResultScreensWorld.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/KorrinToolKit.h"
#include "game/toolkit/core/WallClock.h"
#include "sdk/Haptics.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/Reachability.h"
#include "tests/support/ToolkitReset.h"
#include "tests/support/UiReset.h"

namespace Runtime = Korrin::KorrinToolKit::Runtime;

ResultScreensWorld::ResultScreensWorld() : input(engine.AddSystem<Engine::Input>(Engine::FramePhase::Input))
{
    ResetStatics();
    Testing::ResetToolkit();
    Sdk::Haptics::ResetForTests();
    Sdk::Haptics::SetEnabled(true);
    Sdk::Reachability::SetOffline(false);
    input.SetSource(&pointer);
    // The tests' sums rest on these values: 60 for a level and 10 for each head shot.
    UseLevels(3, R"("levelReward": 60, "headShotBonus": 10)");
    // The screens' event system survives the scene loads with the manager, as in the game.
    CreateWith<Engine::EventSystem>("EventSystem").GetSceneObject().SetSurvivesSceneLoad(true);
    UseShippedScreens();
}

ResultScreensWorld::~ResultScreensWorld()
{
    // Objects go first, while the singletons they may still reach exist.
    DestroyAllObjects();
    ResetStatics();
    Testing::ResetToolkit();
    // The toolkit holds plain pointers to this object's clock and preferences, so they are
    // withdrawn before those members die.
    Runtime::WallClock::Use(nullptr);
    Runtime::ToolkitPreferences::Use(nullptr);
    Sdk::Haptics::ResetForTests();
    Sdk::Reachability::SetOffline(false);
    engine.time.timeScale = 1.0f;
}

void ResultScreensWorld::ResetStatics()
{
    Testing::ResetUi();
    Controls::LevelHandler::ResetInstance();
}

void ResultScreensWorld::WinAndWaitForTheWinScreen()
{
    Game().StartGame();
    Game().Win();
    // The win screen follows a second of real time; its first frame comes next.
    StepSeconds(1.0f);
    Step(2);
}

void ResultScreensWorld::StartToolkit()
{
    // Both fakes have to be in place before the toolkit initialises and reads them.
    Runtime::WallClock::Use(&clock);
    Runtime::ToolkitPreferences::Use(&preferences);
    Testing::InitialiseToolkitWithAllKeys();
    PumpSdk(0.2); // the ad network is up
    PumpSdk(0.5); // the first ads are loaded
    toolkitStarted = true;
}

void ResultScreensWorld::PumpSdk(double seconds)
{
    auto& queue = Sdk::MainThreadQueue::Main();
    // Pump takes a point in time, not a duration; 0 seconds therefore runs just what is already
    // due.
    queue.Pump(queue.Now() + seconds);
}

void ResultScreensWorld::Tap(Module::Ui::AnimatedScreen& screen, const std::string& path)
{
    Engine::Transform* part = screen.GetTransform().Find(path);
    ASSERT_NE(part, nullptr) << path;
    auto* rect = part->GetSceneObject().GetComponent<Engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << path;
    // Taps the centre on screen instead of calling the button, so the click takes the same way as
    // a player's touch.
    pointer.Tap(rect->GetScreenRect().Center());
    Step(3);
}

bool ResultScreensWorld::Shows(const char* key) const
{
    return Module::Ui::UiScreenManager::Instance->IsScreenActive(key);
}
