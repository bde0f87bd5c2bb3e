/*
 * Runs the menu shown over a level: Start writes the level label and subscribes to the game start
 * and to both buttons. Each button asks UISpawner for its screen and then goes through the shared
 * AfterMenuButton, while the game start destroys the menu's scene object. The handlers capture
 * this, so their connections are kept as members and cut in OnDestroy.
 */
#include "game/ui/menus/MainMenu.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/combat/SoundsHolder.h"
#include "game/progression/GameControl.h"
#include "game/progression/GameLabels.h"
#include "game/progression/LevelHandler.h"
#include "game/toolkit/KorrinToolKit.h"
#include "game/ui/UISpawner.h"
#include "sdk/Haptics.h"

namespace UI
{
void MainMenu::Describe(Engine::TypeBuilder<MainMenu>& type)
{
    type.Name("MainMenu")
        .Field("settingsBtn", &MainMenu::settingsBtn)
        .Field("inventoryBtn", &MainMenu::inventoryBtn)
        .Field("levelText", &MainMenu::levelText);
}

void MainMenu::Start()
{
    SetupScreen();
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
        _gameStart = game->OnGameStart.Subscribe([this] { OnGameStart(); });
    if (Engine::Button* settings = settingsBtn.Get())
        _settingsClick = settings->onClick.Subscribe([this] { OnSettingsBtnClick(); });
    if (Engine::Button* inventory = inventoryBtn.Get())
        _inventoryClick = inventory->onClick.Subscribe([this] { OnInventoryBtnClick(); });
}

void MainMenu::OnDestroy()
{
    _gameStart.Disconnect();
    _settingsClick.Disconnect();
    _inventoryClick.Disconnect();
}

void MainMenu::SetupScreen()
{
    const Controls::LevelHandler* levels = Controls::LevelHandler::Instance.Get();
    // Without a LevelHandler the label is made for level 1.
    if (Engine::Text* label = levelText.Get())
        label->text = StaticData::GameLabels::LevelLabel(levels ? levels->LevelTextIndex() : 1);
}

void MainMenu::OnGameStart()
{
    // Cut before the destroy request, so another start event cannot ask for the same object to be
    // destroyed again.
    _gameStart.Disconnect();
    GetEngine().Scenes().Destroy(GetSceneObject());
}

void MainMenu::OnSettingsBtnClick()
{
    if (UISpawner* router = UISpawner::Instance.Get())
        router->ShowSettingsScreen();
    AfterMenuButton();
}

void MainMenu::OnInventoryBtnClick()
{
    if (UISpawner* router = UISpawner::Instance.Get())
        router->ShowInventoryMenuScreen();
    AfterMenuButton();
}

void MainMenu::AfterMenuButton()
{
    auto& toolkit = Korrin::KorrinToolKit::Runtime::KorrinToolKit::Instance();
    // The ad manager is asked for only once the toolkit is initialized, and may still be null. The
    // sound and the haptic follow whether or not an ad was requested.
    if (toolkit.wasInitialized() && toolkit.adManager())
        toolkit.adManager()->ShowInterstitialAd(InterstitialPlacement);
    if (Gameplay::SoundsHolder* sounds = Gameplay::SoundsHolder::Instance.Get())
        Gameplay::SoundsHolder::Play(sounds->click);
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
}
} // namespace UI
