/*
 * Drives a screen whose buttons carry an action set in content rather than code of their own.
 * InitializeButtons subscribes one click for each entry with a button, and a click ends in Run,
 * which hides the screen, calls the game controller or the level handler, or asks UISpawner for
 * another screen. The connections gather in _clicks until DeinitializeButtons empties it.
 */
#include "game/ui/screens/PlaceholderScreen.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelHandler.h"
#include "game/ui/UISpawner.h"

namespace UI
{
// The values are registered by hand, so a new action needs a line here as well as a case in Run.
void Describe(Engine::EnumBuilder<PlaceholderAction>& type)
{
    type.Name("PlaceholderAction")
        .Value("HideImmediately", PlaceholderAction::HideImmediately)
        .Value("Hide", PlaceholderAction::Hide)
        .Value("ShowPause", PlaceholderAction::ShowPause)
        .Value("ShowSettings", PlaceholderAction::ShowSettings)
        .Value("HideSettings", PlaceholderAction::HideSettings)
        .Value("ShowInventory", PlaceholderAction::ShowInventory)
        .Value("HideInventory", PlaceholderAction::HideInventory)
        .Value("WinNext", PlaceholderAction::WinNext)
        .Value("UnlockContinue", PlaceholderAction::UnlockContinue)
        .Value("UpgradesClose", PlaceholderAction::UpgradesClose)
        .Value("ChestsClose", PlaceholderAction::ChestsClose)
        .Value("LoseRetry", PlaceholderAction::LoseRetry)
        .Value("PauseResume", PlaceholderAction::PauseResume)
        .Value("PauseHome", PlaceholderAction::PauseHome);
}

void PlaceholderScreen::ButtonAction::Describe(Engine::TypeBuilder<ButtonAction>& type)
{
    type.Name("PlaceholderScreen.ButtonAction")
        .Field("button", &ButtonAction::button)
        .Field("action", &ButtonAction::action);
}

void PlaceholderScreen::Describe(Engine::TypeBuilder<PlaceholderScreen>& type)
{
    type.Name("PlaceholderScreen")
        .Base<Module::Ui::AnimatedScreen>()
        .Field("screenKey", &PlaceholderScreen::screenKey)
        .Field("buttons", &PlaceholderScreen::buttons)
        .Field("pauseGameOnStart", &PlaceholderScreen::pauseGameOnStart);
}

void PlaceholderScreen::Start()
{
    if (!pauseGameOnStart)
        return;
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
        game->PauseGame();
}

void PlaceholderScreen::InitializeButtons()
{
    // Without this a second call would append to _clicks, and a button would run its action twice
    // for one click.
    DeinitializeButtons();
    for (const ButtonAction& entry : buttons)
    {
        Engine::Button* button = entry.button.Get();
        // An entry whose button is not set is passed over; the entries after it are still wired.
        if (!button)
            continue;
        // The handler runs long after the loop has ended, so it captures its own copy and not the
        // loop's reference.
        const PlaceholderAction action = entry.action;
        _clicks.push_back(button->onClick.Subscribe([this, action] { Run(action); }));
    }
}

void PlaceholderScreen::DeinitializeButtons()
{
    for (Engine::Connection& click : _clicks)
        click.Disconnect();
    _clicks.clear();
}

// Works in two switches. The first holds the actions that need no router and returns from each of
// them. The rest fall out through its default and are dropped when there is no router.
// HideSettings, for example, matches no case above, passes the router check and reaches
// HideSettingsMenu.
void PlaceholderScreen::Run(PlaceholderAction action)
{
    UISpawner* router = UISpawner::Instance.Get();
    Controls::GameControl* game = Controls::GameControl::Instance.Get();
    Controls::LevelHandler* levels = Controls::LevelHandler::Instance.Get();
    switch (action)
    {
    case PlaceholderAction::HideImmediately:
        HideImmediately();
        return;
    case PlaceholderAction::Hide:
        Hide();
        return;
    case PlaceholderAction::WinNext:
        HideImmediately();
        // WinScreen passes the same false for its Next button; it passes true when the reward bar
        // has filled up.
        if (game)
            game->WinScreenPassed(false);
        return;
    case PlaceholderAction::UnlockContinue:
        if (game)
            game->UnlockScreenPassed();
        HideImmediately();
        return;
    case PlaceholderAction::UpgradesClose:
        HideImmediately();
        if (game)
            game->UpgradeScreenPassed();
        return;
    case PlaceholderAction::ChestsClose:
        HideImmediately();
        if (game)
            game->ChestRoomPassed();
        return;
    case PlaceholderAction::LoseRetry:
        // Only asks for the restart; this case makes no hide call itself.
        if (levels)
            levels->Restart();
        return;
    case PlaceholderAction::PauseResume:
        if (game)
            game->ResumeGame();
        Hide();
        return;
    case PlaceholderAction::PauseHome:
        // The pause is lifted before the restart is asked for, in the same order as PauseScreen's
        // Home button.
        if (game)
            game->ResumeGame();
        if (levels)
            levels->Restart();
        return;
    default:
        break;
    }
    if (!router)
        return;
    switch (action)
    {
    case PlaceholderAction::ShowPause:
        router->ShowPauseGameScreen();
        break;
    case PlaceholderAction::ShowSettings:
        router->ShowSettingsScreen();
        break;
    case PlaceholderAction::HideSettings:
        router->HideSettingsMenu();
        break;
    case PlaceholderAction::ShowInventory:
        router->ShowInventoryMenuScreen();
        break;
    case PlaceholderAction::HideInventory:
        router->HideInventoryScreen();
        break;
    default:
        break;
    }
}
} // namespace UI
