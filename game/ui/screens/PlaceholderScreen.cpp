#include "game/ui/screens/PlaceholderScreen.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/ui/UISpawner.h"

namespace UI
{
void Describe(Engine::EnumBuilder<PlaceholderAction>& type)
{
    type.Name("PlaceholderAction")
        .Value("HideImmediately", PlaceholderAction::HideImmediately)
        .Value("Hide", PlaceholderAction::Hide)
        .Value("ShowPause", PlaceholderAction::ShowPause)
        .Value("ShowSettings", PlaceholderAction::ShowSettings)
        .Value("HideSettings", PlaceholderAction::HideSettings)
        .Value("ShowInventory", PlaceholderAction::ShowInventory)
        .Value("HideInventory", PlaceholderAction::HideInventory);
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
        .Field("buttons", &PlaceholderScreen::buttons);
}

void PlaceholderScreen::InitializeButtons()
{
    DeinitializeButtons();
    for (const ButtonAction& entry : buttons)
    {
        Engine::Button* button = entry.button.Get();
        if (!button)
            continue;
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

void PlaceholderScreen::Run(PlaceholderAction action)
{
    UISpawner* router = UISpawner::Instance.Get();
    switch (action)
    {
    case PlaceholderAction::HideImmediately:
        HideImmediately();
        return;
    case PlaceholderAction::Hide:
        Hide();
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
