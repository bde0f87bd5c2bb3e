#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/framework/AnimatedScreen.h"
#include "game/ui/screens/AmmoDisplay.h"
#include "game/ui/screens/DamageMarkerUI.h"
#include "game/ui/screens/ReloadBar.h"
#include "game/ui/widgets/CustomButton.h"
#include "game/ui/widgets/HealthBar.h"

#include <string_view>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Player
{
class PlayerBase;
}

namespace Controls
{
class ScopeController;
}

namespace UI
{
// The HUD during play. It turns touches into the level start, the scope
// (press to zoom, release to fire, cancel to close without a shot) and
// shows the magazine, the reload, the player's health and where the last
// hit came from.
class InGameScreen : public Module::Ui::AnimatedScreen
{
public:
    static void Describe(Engine::TypeBuilder<InGameScreen>& type);

    static constexpr std::string_view Key = "Ingame";
    // The first press starts the level this much later (real time).
    static constexpr float StartGameDelay = 0.1f;

    Engine::Ref<Engine::SceneObject> inGameContent;
    Engine::Ref<CustomButton> screenBtn;
    Engine::Ref<Engine::Button> pauseBtn;
    Engine::Ref<CustomButton> scopeBtn;
    Engine::Ref<Engine::Button> cancelScopeBtn;
    Engine::Ref<ReloadBar> reloadBar;
    Engine::Ref<AmmoDisplay> ammoDisplay;
    Engine::Ref<HealthBar> healthBar;
    Engine::Ref<Engine::Image> navigationMarker;
    Engine::Ref<DamageMarkerUI> damageMarker;

    std::string_view ScreenKey() const override { return Key; }
    void OnDataSet(const std::any&) override {}
    void InitializeButtons() override;
    void DeinitializeButtons() override;

    void Start() override;
    // On a desktop, Esc is the pause button, and the right mouse button or
    // Space hold the scope control.
    void Update() override;
    void OnDestroy() override;

protected:
    // The game controller's calls, kept apart so a test can stand in for it.
    virtual bool GameStarted() const;
    virtual void StartGame();
    virtual Engine::Event<>* GameStartEvent();
    virtual Player::PlayerBase* FindPlayer() const;

    void OnGameStart();

private:
    void InitializeAmmoDisplay();
    void CatchUpAmmoDisplay();
    void CheckGameStart();
    void ToggleScopeAndNavigation(bool activateScope);
    void OnScreenDown();
    void OnScreenUp();
    void OnAreaEnter();
    void OnAreaUp();
    void OnScopeDown();
    void OnScopeUp();
    void OnCancelScope();
    void OnPause();
    void OnSwitchScope(bool on);
    void OnSwitchScopeFocus(bool activated);
    void OnReload(float duration);
    void OnReloadComplete();
    void OnHealthChanged(float fraction);
    bool ScopeIsOn() const;
    void ShowScopeControl();
    bool ScopeControlReady() const;
    static void SetActive(Engine::SceneObject* object, bool active);

    Engine::Ref<Player::PlayerBase> _player;
    bool _subscribed = false;
    bool _ammoDisplayPending = false;
    Engine::Connection _gameStart;
    Engine::Connection _healthChanged;
    Engine::Connection _reload;
    // The scope is held by the right mouse button or Space, not by a finger.
    bool _scopeHeldByKey = false;
    // Button handlers, attached while the screen is shown.
    Engine::Connection _buttons[8];
};
} // namespace UI
