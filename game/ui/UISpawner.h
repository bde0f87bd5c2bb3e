#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/common/SceneSingleton.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Module::Ui
{
class UiScreenManager;
}

namespace Weapons
{
class WeaponConfig;
}

namespace Controls
{
class LevelHandler;
}

namespace UI
{
// The game's router to the screen manager: it knows which key each screen
// has and which game events open and close which screen. On its first frame
// it puts the UI camera over the main camera and hides every screen
// whenever the level is restarted or moves on.
class UISpawner : public Helpers::SceneSingleton<UISpawner>
{
public:
    static void Describe(Engine::TypeBuilder<UISpawner>& type);

    // true when the inventory opened, false when it closed.
    Engine::Event<bool> OnSwitchInventoryMenu;

    void Start() override;
    void OnDestroy() override;

    void ShowInGameScreen();
    void HideInGameScreen();
    void OnWin();
    void OnLose();
    // The unlock screen offers `item`; it reads it on its first frame.
    void ShowUnlockSkin(Weapons::WeaponConfig* item);
    void ShowUpgradesScreen();
    void HideUpgradesScreen();
    void ShowChestScreen();
    void ShowPauseGameScreen();
    void ShowSettingsScreen();
    void HideSettingsMenu();
    void ShowInventoryMenuScreen();
    void HideInventoryScreen();
    void HideWinScreen();
    void HideAllScreens();
    void OnSceneChange();

private:
    Module::Ui::UiScreenManager* UIManager() const;
    void AddUiCameraOverlay();

    Engine::Ref<Controls::LevelHandler> _levelHandler;
};
} // namespace UI
