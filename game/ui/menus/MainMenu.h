#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine
{
class Button;
class Text;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace UI
{
// The menu over a level before the first touch: the mission number, the
// location progress, and the ways to the settings and the inventory. It lives
// in the main scene (not the screen manager) and removes itself for the rest
// of the level once play starts.
class MainMenu : public Engine::Component
{
public:
    static constexpr const char* InterstitialPlacement = "open_ingame_popup";

    static void Describe(Engine::TypeBuilder<MainMenu>& type);

    Engine::Ref<Engine::Button> settingsBtn;
    Engine::Ref<Engine::Button> inventoryBtn;
    Engine::Ref<Engine::Text> levelText;

    void Start() override;
    void OnDestroy() override;

    void SetupScreen();
    void OnSettingsBtnClick();
    void OnInventoryBtnClick();

private:
    void OnGameStart();
    // The interstitial, click sound and haptic every menu button ends with.
    static void AfterMenuButton();

    Engine::Connection _gameStart;
    Engine::Connection _settingsClick;
    Engine::Connection _inventoryClick;
};
} // namespace UI
