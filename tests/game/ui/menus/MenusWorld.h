#pragma once

#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "game/ui/framework/AnimatedScreen.h"
#include "game/ui/framework/UiScreenManager.h"
#include "tests/support/GameWorld.h"

#include <string>

namespace UI
{
class MainMenu;
}

// A level of the game built in code with the shipped screens, the shipped
// main menu and the shipped player (for its rotation controller), the
// screens' event system and a scripted finger.
class MenusWorld : public GameWorld
{
protected:
    MenusWorld();
    ~MenusWorld() override;

    // A press and release on the centre of the object at `path` under `root`.
    void Tap(Engine::SceneObject& root, const std::string& path);
    void Tap(Module::Ui::AnimatedScreen& screen, const std::string& path)
    {
        Tap(screen.GetSceneObject(), path);
    }
    // A tap on the middle of the screen, clear of every menu control.
    void TapPlayArea();
    bool Shows(const char* key) const;
    template <typename T> T* Active(const char* key) const
    {
        return Module::Ui::UiScreenManager::Instance->GetActiveScreen<T>(key);
    }
    UI::MainMenu* Menu();
    // Shows the screen through the router and runs its show animation.
    template <typename T> T& Open(const char* key)
    {
        Module::Ui::UiScreenManager::Instance->ShowScreen(key);
        StepSeconds(0.4f);
        T* screen = Active<T>(key);
        EXPECT_NE(screen, nullptr) << key;
        return *screen;
    }

    Engine::Input& input;
    Engine::ScriptedPointer pointer;

private:
    static void ResetStatics();
};
