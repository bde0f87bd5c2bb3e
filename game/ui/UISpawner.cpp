/*
 * Turns game events into calls on the screen manager, choosing the screen by its key constant.
 * Each show or hide looks the manager up again, so a request made while there is none is logged
 * and dropped. Start subscribes OnSceneChange to the level handler's restart and next-level
 * events, and OnDestroy takes the same two subscriptions back.
 */
#include "game/ui/UISpawner.h"

#include "engine/camera/Camera.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/combat/CameraController.h"
#include "game/progression/LevelHandler.h"
#include "game/ui/AdditionalScreenKeys.h"
#include "game/ui/framework/ModuleScreenKey.h"
#include "game/ui/framework/UiScreenManager.h"
#include "game/ui/screens/UnlockScreen.h"

namespace UI
{
using Module::Ui::ModuleScreenKey;
using StaticData::AdditionalScreenKeys;

void UISpawner::Describe(Engine::TypeBuilder<UISpawner>& type)
{
    type.Name("UISpawner");
}

// May return nullptr, so callers test the result before using it. The lookup is not cached, which
// lets a manager that appears later be picked up by the next call.
Module::Ui::UiScreenManager* UISpawner::UIManager() const
{
    Module::Ui::UiScreenManager* manager = Module::Ui::UiScreenManager::Instance.Get();
    if (!manager)
        Engine::Log::Warning(
            "[Module.Ui] UISpawner: there is no UiScreenManager; the screen call is ignored");
    return manager;
}

void UISpawner::Start()
{
    AddUiCameraOverlay();
    // Kept so that OnDestroy unsubscribes from this same handler, whatever Instance refers to by
    // then.
    _levelHandler = Controls::LevelHandler::Instance;
    if (Controls::LevelHandler* levels = _levelHandler.Get())
    {
        levels->OnRestart.Subscribe(this, &UISpawner::OnSceneChange);
        levels->OnNextLevel.Subscribe(this, &UISpawner::OnSceneChange);
    }
}

void UISpawner::OnDestroy()
{
    if (Controls::LevelHandler* levels = _levelHandler.Get())
    {
        levels->OnRestart.Unsubscribe(this, &UISpawner::OnSceneChange);
        levels->OnNextLevel.Unsubscribe(this, &UISpawner::OnSceneChange);
    }
}

void UISpawner::AddUiCameraOverlay()
{
    // Reads Instance directly instead of calling UIManager, so a world without screens starts
    // without a warning.
    Module::Ui::UiScreenManager* manager = Module::Ui::UiScreenManager::Instance.Get();
    // Null when there is no manager or it has no UI camera; either way nothing is overlaid. A UI
    // camera that is itself the main camera is also left out, as it cannot be laid over itself.
    Engine::Camera* uiCamera = manager ? manager->UiCamera() : nullptr;
    // Content validation makes the scene set one; worlds without screens have none.
    if (uiCamera && uiCamera != Engine::Camera::Main(GetEngine()))
        Controls::CameraController::AddOverlayCam(*uiCamera);
}

void UISpawner::ShowInGameScreen()
{
    if (auto* manager = UIManager())
        manager->ShowScreen(ModuleScreenKey::Ingame);
}

void UISpawner::HideInGameScreen()
{
    if (auto* manager = UIManager())
        manager->HideScreenImmediately(ModuleScreenKey::Ingame);
}

void UISpawner::OnWin()
{
    // The in-game screen is taken down before the result screen is requested. Both steps look the
    // manager up, so with no manager one win logs two warnings.
    HideInGameScreen();
    if (auto* manager = UIManager())
        manager->ShowScreen(AdditionalScreenKeys::WinScreen);
}

void UISpawner::OnLose()
{
    HideInGameScreen();
    if (auto* manager = UIManager())
        manager->ShowScreen(AdditionalScreenKeys::LoseScreen);
}

void UISpawner::ShowUnlockSkin(Weapons::WeaponConfig* item)
{
    auto* manager = UIManager();
    if (!manager)
        return;
    Module::Ui::AnimatedScreen* screen = manager->ShowScreen(AdditionalScreenKeys::RewardScreen);
    // The cast yields null both when no screen came back and when the screen is of another type;
    // the item is then not passed on.
    if (auto* unlock = dynamic_cast<UnlockScreen*>(screen))
        unlock->config = item;
}

void UISpawner::ShowUpgradesScreen()
{
    if (auto* manager = UIManager())
        manager->ShowScreen(AdditionalScreenKeys::UpgradesScreen);
}

void UISpawner::HideUpgradesScreen()
{
    if (auto* manager = UIManager())
        manager->HideScreen(AdditionalScreenKeys::UpgradesScreen);
}

void UISpawner::ShowChestScreen()
{
    if (auto* manager = UIManager())
        manager->ShowScreen(AdditionalScreenKeys::ChestsScreen);
}

void UISpawner::ShowPauseGameScreen()
{
    if (auto* manager = UIManager())
        manager->ShowScreen(ModuleScreenKey::PauseScreen);
}

void UISpawner::ShowSettingsScreen()
{
    if (auto* manager = UIManager())
        manager->ShowScreen(ModuleScreenKey::Settings);
}

void UISpawner::HideSettingsMenu()
{
    if (auto* manager = UIManager())
        manager->HideScreen(ModuleScreenKey::Settings);
}

void UISpawner::ShowInventoryMenuScreen()
{
    if (auto* manager = UIManager())
        manager->ShowScreen(AdditionalScreenKeys::InventoryScreen);
    // Raised outside the manager check, so listeners hear it even when no screen could be shown.
    OnSwitchInventoryMenu.Raise(true);
}

void UISpawner::HideInventoryScreen()
{
    if (auto* manager = UIManager())
        manager->HideScreenImmediately(AdditionalScreenKeys::InventoryScreen);
    OnSwitchInventoryMenu.Raise(false);
}

void UISpawner::HideWinScreen()
{
    if (auto* manager = UIManager())
        manager->HideScreenImmediately(AdditionalScreenKeys::WinScreen);
}

// Does not raise OnSwitchInventoryMenu itself, even if the inventory was open.
void UISpawner::HideAllScreens()
{
    if (auto* manager = UIManager())
        manager->HideAllScreensImmediately();
}

void UISpawner::OnSceneChange()
{
    HideAllScreens();
}
} // namespace UI
