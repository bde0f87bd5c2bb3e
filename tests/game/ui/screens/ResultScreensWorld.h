#pragma once

#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "game/toolkit/core/KorrinGamesLogCapture.h"
#include "game/toolkit/core/ManualWallClock.h"
#include "game/toolkit/core/MemoryPreferences.h"
#include "game/toolkit/core/ToolkitPreferences.h"
#include "game/ui/framework/AnimatedScreen.h"
#include "game/ui/framework/UiScreenManager.h"
#include "tests/support/GameWorld.h"

#include <string>

// One level of the game as it is played, built in code: the game world's
// main scene with the shipped screens over levels that pay a reward and a
// head-shot bonus, the screens' event system and the router. The toolkit can
// be started for a test with the SDK stand-ins running on a hand-pumped clock.
class ResultScreensWorld : public GameWorld
{
protected:
    ResultScreensWorld();
    ~ResultScreensWorld() override;

    // Wins the level and runs until the win screen's first frame.
    void WinAndWaitForTheWinScreen();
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

    Engine::Input& input;
    Engine::ScriptedPointer pointer;
    bool toolkitStarted = false;
    Korrin::KorrinToolKit::Runtime::ManualWallClock clock;
    Korrin::KorrinToolKit::Runtime::MemoryPreferences preferences;
    Korrin::KorrinToolKit::Runtime::KorrinGamesLogCapture toolkitLog;

private:
    static void ResetStatics();
};
