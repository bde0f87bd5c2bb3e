#pragma once

#include "engine/content/ContentDatabase.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/storage/SaveStore.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelHandler.h"
#include "game/progression/LevelsData.h"
#include "game/progression/LocationsStorage.h"
#include "game/toolkit/core/KorrinGamesLogCapture.h"
#include "game/toolkit/core/ManualWallClock.h"
#include "game/toolkit/core/MemoryPreferences.h"
#include "game/toolkit/core/ToolkitPreferences.h"
#include "game/ui/framework/AnimatedScreen.h"
#include "game/ui/framework/UiScreenManager.h"
#include "tests/support/TestWorld.h"

#include <memory>
#include <string>

// One level of the game as it is played, built in code: the surviving level
// handler and screen manager (with the shipped screens), the game controller
// over simple level templates, the weapons from the shipped catalogue, the
// money and the router. Progress is a fresh in-memory store. The toolkit can
// be started for a test with the SDK stand-ins running on a hand-pumped clock.
class ResultScreensWorld : public TestWorld
{
protected:
    ResultScreensWorld();
    ~ResultScreensWorld() override;

    // Loads "Main" and runs its first frame.
    void Boot();
    // Wins the level and runs until the win screen's first frame.
    void WinAndWaitForTheWinScreen();
    // Frames until the pending scene load has happened and the new scene ran a frame.
    void StepUntilReloaded();
    // Starts the toolkit with ads on; the first ads are loaded when it returns.
    void StartToolkit();
    // Moves the SDKs' clock on by `seconds` and runs what is due.
    void PumpSdk(double seconds);

    // A press and release on the centre of a button of a screen.
    void Tap(Module::Ui::AnimatedScreen& screen, const std::string& path);
    bool Shows(const char* key) const;
    template <typename T> T* Active(const char* key) const
    {
        return Module::Ui::UiScreenManager::Instance->GetActiveScreen<T>(key);
    }

    Engine::SaveStore& Saves();
    Controls::GameControl& Game() const { return *Controls::GameControl::Instance; }
    Controls::LevelHandler& Handler() const { return *Controls::LevelHandler::Instance; }

    std::shared_ptr<Engine::ContentDatabase> content;
    std::shared_ptr<SO::LevelsData> levels = std::make_shared<SO::LevelsData>();
    std::shared_ptr<SO::LocationsStorage> locations = std::make_shared<SO::LocationsStorage>();
    Engine::Input& input;
    Engine::ScriptedPointer pointer;
    int mainBuilds = 0;
    bool toolkitStarted = false;
    Korrin::KorrinToolKit::Runtime::ManualWallClock clock;
    Korrin::KorrinToolKit::Runtime::MemoryPreferences preferences;
    Korrin::KorrinToolKit::Runtime::KorrinGamesLogCapture toolkitLog;

private:
    void BuildMain(Engine::Engine& world);
    static void ResetStatics();
};
