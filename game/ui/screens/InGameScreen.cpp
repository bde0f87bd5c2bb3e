/*
 * Connects the player's input with the weapon scope, the level start and the HUD widgets. Start
 * finds the player and subscribes to game, health, reload and scope events, while
 * InitializeButtons attaches the touch handlers; keys polled in Update call the same handlers as
 * the buttons. Pressing the scope control only raises an event, and the screen changes its cancel
 * button and magazine display when that event comes back to OnSwitchScope. Setting up the magazine
 * display may be put off until the weapon has a magazine.
 */
#include "game/ui/screens/InGameScreen.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/ScopeController.h"
#include "game/combat/SoundsHolder.h"
#include "game/progression/GameControl.h"
#include "game/ui/UISpawner.h"
#include "game/ui/framework/ModuleScreenKey.h"
#include "game/ui/framework/UiScreenManager.h"
#include "game/ui/widgets/DragAreaHolder.h"
#include "sdk/Haptics.h"

namespace UI
{
void InGameScreen::Describe(Engine::TypeBuilder<InGameScreen>& type)
{
    type.Name("InGameScreen")
        .Base<Module::Ui::AnimatedScreen>()
        .Field("inGameContent", &InGameScreen::inGameContent)
        .Field("screenBtn", &InGameScreen::screenBtn)
        .Field("pauseBtn", &InGameScreen::pauseBtn)
        .Field("scopeBtn", &InGameScreen::scopeBtn)
        .Field("cancelScopeBtn", &InGameScreen::cancelScopeBtn)
        .Field("reloadBar", &InGameScreen::reloadBar)
        .Field("ammoDisplay", &InGameScreen::ammoDisplay)
        .Field("healthBar", &InGameScreen::healthBar)
        .Field("navigationMarker", &InGameScreen::navigationMarker)
        .Field("damageMarker", &InGameScreen::damageMarker);
}

void InGameScreen::Start()
{
    _player = FindPlayer();
    if (DamageMarkerUI* marker = damageMarker.Get())
    {
        Player::PlayerBase* player = _player.Get();
        // The player comes from FindPlayer and not from the marker's own lookup, so an override of
        // FindPlayer also decides whose hits are shown.
        marker->Initialize(mainCanvas.Get(), player ? player->React() : nullptr);
    }
    InitializeAmmoDisplay();
    // The in-play content stays hidden until OnGameStart turns it on.
    SetActive(inGameContent.Get(), false);
    if (Engine::Button* cancel = cancelScopeBtn.Get())
        SetActive(&cancel->GetSceneObject(), false);

    // Everything above may run again without harm, but a second round of subscriptions would make
    // the scope handlers run twice per event.
    if (_subscribed)
        return;
    _subscribed = true;
    if (Engine::Event<>* started = GameStartEvent())
        _gameStart = started->Subscribe([this] { OnGameStart(); });
    if (Player::PlayerBase* player = _player.Get())
    {
        if (Entities::IHealth* health = player->Health())
            _healthChanged = health->HealthChangedEvent().Subscribe([this](float f) { OnHealthChanged(f); });
        if (Player::PlayerShoot* shoot = player->Shoot())
            _reload = shoot->OnReload.Subscribe([this](float duration) { OnReload(duration); });
    }
    Controls::ScopeController::SwitchScope.Subscribe(this, &InGameScreen::OnSwitchScope);
    Controls::ScopeController::SwitchScopeFocus.Subscribe(this, &InGameScreen::OnSwitchScopeFocus);
}

void InGameScreen::Update()
{
    const Engine::Input* input = GetEngine().GetSystem<Engine::Input>();
    if (!input)
        return;
    // The hold is checked before ScopeControlReady, because OnScopeDown hides the control: a
    // release has to get through even when the control could no longer be pressed. With both the
    // mouse button and Space down, letting go of one keeps the scope open.
    if (_scopeHeldByKey)
    {
        // Let go once neither holds it any more.
        if (!input->GetMouseButton(1) && !input->GetKey(Engine::KeyCode::Space))
        {
            _scopeHeldByKey = false;
            OnScopeUp();
        }
    }
    else if ((input->GetMouseButtonDown(1) || input->GetKeyDown(Engine::KeyCode::Space)) &&
             ScopeControlReady())
    {
        _scopeHeldByKey = true;
        OnScopeDown();
    }

    if (!input->GetKeyDown(Engine::KeyCode::Escape))
        return;
    // Only while the pause button itself could be pressed: in play, with
    // no pause screen already up.
    Engine::Button* pause = pauseBtn.Get();
    Module::Ui::UiScreenManager* screens = Module::Ui::UiScreenManager::Instance.Get();
    // Without a screen manager, only the visibility of the pause button decides.
    if (!pause || !pause->GetSceneObject().IsActiveInHierarchy() ||
        (screens && screens->IsScreenActive(Module::Ui::ModuleScreenKey::PauseScreen)))
        return;
    OnPause();
}

bool InGameScreen::ScopeControlReady() const
{
    // The keys press the control only when a finger could: shown and taking hits.
    const CustomButton* scope = scopeBtn.Get();
    const Engine::Image* graphic = scope ? scope->graphic.Get() : nullptr;
    return scope && scope->GetSceneObject().IsActiveInHierarchy() && graphic && graphic->IsEnabled() &&
           graphic->raycastTarget;
}

void InGameScreen::OnDestroy()
{
    // The screen can be destroyed while still shown, with its button handlers attached; they
    // capture this and have to go as well.
    DeinitializeButtons();
    if (_subscribed)
    {
        _gameStart.Disconnect();
        _healthChanged.Disconnect();
        _reload.Disconnect();
        // These two events are static and outlive the screen, so a subscription left behind would
        // call into a destroyed object. They are removed by the same object and method pair that
        // was subscribed.
        Controls::ScopeController::SwitchScope.Unsubscribe(this, &InGameScreen::OnSwitchScope);
        Controls::ScopeController::SwitchScopeFocus.Unsubscribe(this, &InGameScreen::OnSwitchScopeFocus);
        _subscribed = false;
    }
    AnimatedScreen::OnDestroy();
}

void InGameScreen::InitializeButtons()
{
    // Starting from empty slots means a repeated call replaces the handlers and a press is handled
    // once. Each handler has a fixed slot in the array; the slot of a missing button simply stays
    // disconnected.
    DeinitializeButtons();
    if (Engine::Button* pause = pauseBtn.Get())
        _buttons[0] = pause->onClick.Subscribe([this] { OnPause(); });
    if (CustomButton* screen = screenBtn.Get())
    {
        _buttons[1] = screen->OnButtonDown.Subscribe([this] { OnScreenDown(); });
        _buttons[2] = screen->OnButtonUp.Subscribe([this] { OnScreenUp(); });
    }
    if (CustomButton* scope = scopeBtn.Get())
    {
        _buttons[3] = scope->OnButtonDown.Subscribe([this] { OnScopeDown(); });
        _buttons[4] = scope->OnButtonUp.Subscribe([this] { OnScopeUp(); });
    }
    if (Engine::Button* cancel = cancelScopeBtn.Get())
        _buttons[5] = cancel->onClick.Subscribe([this] { OnCancelScope(); });
    if (DragAreaHolder* areas = DragAreaHolder::Instance.Get())
    {
        _buttons[6] = areas->OnAreaEnter.Subscribe([this] { OnAreaEnter(); });
        _buttons[7] = areas->OnAreaUp.Subscribe([this] { OnAreaUp(); });
    }
}

void InGameScreen::DeinitializeButtons()
{
    for (Engine::Connection& button : _buttons)
        button.Disconnect();
}

bool InGameScreen::GameStarted() const
{
    const Controls::GameControl* game = Controls::GameControl::Instance.Get();
    return game && game->GameStarted();
}

void InGameScreen::StartGame()
{
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
        game->StartGame();
}

Engine::Event<>* InGameScreen::GameStartEvent()
{
    Controls::GameControl* game = Controls::GameControl::Instance.Get();
    return game ? &game->OnGameStart : nullptr;
}

Player::PlayerBase* InGameScreen::FindPlayer() const
{
    const Controls::GameControl* game = Controls::GameControl::Instance.Get();
    return game ? game->player.Get() : nullptr;
}

void InGameScreen::CheckGameStart()
{
    // Once the level runs, presses only work the controls and schedule nothing.
    if (GameStarted())
        return;
    // Every early press schedules a start; the controller starts only once.
    GetEngine()
        .Tweens()
        .DelayedCall(
            StartGameDelay, [this] { StartGame(); }, Engine::TweenClock::Real)
        .SetTarget(this);
}

void InGameScreen::InitializeAmmoDisplay()
{
    AmmoDisplay* ammo = ammoDisplay.Get();
    Player::PlayerBase* player = _player.Get();
    Player::PlayerShoot* shoot = player ? player->Shoot() : nullptr;
    if (!ammo || !shoot)
    {
        // With no display or no weapon there is nothing to wait for, so later events do not try
        // again.
        _ammoDisplayPending = false;
        return;
    }
    // The HUD may come up in the same frame as the player, before its weapon
    // is equipped; the magazine is read once there is one, at the latest when
    // the level starts.
    _ammoDisplayPending = shoot->MaxAmmo() <= 0;
    if (!_ammoDisplayPending)
        ammo->Initialize(*shoot);
}

void InGameScreen::CatchUpAmmoDisplay()
{
    if (_ammoDisplayPending)
        InitializeAmmoDisplay();
}

void InGameScreen::OnGameStart()
{
    CatchUpAmmoDisplay();
    SetActive(inGameContent.Get(), true);
}

// The scope control and the navigation marker take turns: a press on the screen hides the first
// and shows the second, and the release swaps them back.
void InGameScreen::ToggleScopeAndNavigation(bool activateScope)
{
    if (CustomButton* scope = scopeBtn.Get())
        SetActive(&scope->GetSceneObject(), activateScope);
    if (Engine::Image* marker = navigationMarker.Get())
        SetActive(&marker->GetSceneObject(), !activateScope);
}

void InGameScreen::OnScreenDown()
{
    ToggleScopeAndNavigation(false);
    CheckGameStart();
}

void InGameScreen::OnScreenUp()
{
    ToggleScopeAndNavigation(true);
}

void InGameScreen::OnAreaEnter()
{
    // With the scope open, touches in the drag areas must not swap the scope control for the
    // navigation marker.
    if (!ScopeIsOn())
        OnScreenDown();
}

void InGameScreen::OnAreaUp()
{
    if (!ScopeIsOn())
        OnScreenUp();
}

void InGameScreen::OnScopeDown()
{
    if (CustomButton* scope = scopeBtn.Get())
        scope->ToggleVisibility(false);
    // This screen listens to the event too, so raising it leads to OnSwitchScope, which shows the
    // cancel button and the magazine.
    Controls::ScopeController::SwitchScope.Raise(true);
    CheckGameStart();
}

void InGameScreen::OnScopeUp()
{
    Controls::ScopeController* scope = Controls::ScopeController::Instance.Get();
    // While the controller forces the scope off, the release is not passed on to it.
    if (!scope || scope->ForceScopeOff())
        return;
    scope->ScopeButtonUp();
}

void InGameScreen::OnCancelScope()
{
    if (Controls::ScopeController* scope = Controls::ScopeController::Instance.Get())
        scope->CancelScope();
    // Played even when there is no scope controller, as feedback for the press itself.
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
}

void InGameScreen::OnPause()
{
    // Reached from both the pause button and Esc, so the two open the same screen with the same
    // click sound.
    if (UISpawner* router = UISpawner::Instance.Get())
        router->ShowPauseGameScreen();
    if (Gameplay::SoundsHolder* sounds = Gameplay::SoundsHolder::Instance.Get())
        Gameplay::SoundsHolder::Play(sounds->click);
}

void InGameScreen::OnSwitchScope(bool on)
{
    // This must come before the Toggle call below: setting up the display hides both of its
    // holders, which would undo a Toggle made earlier.
    CatchUpAmmoDisplay();
    const Player::PlayerBase* player = _player.Get();
    const Player::PlayerShoot* shoot = player ? player->Shoot() : nullptr;
    // A scope closed while the weapon cannot shoot leaves the control as it is; after a reload,
    // OnReloadComplete brings it back.
    if (!on && shoot && shoot->CanShoot())
        ShowScopeControl();
    if (Engine::Button* cancel = cancelScopeBtn.Get())
        SetActive(&cancel->GetSceneObject(), on);
    if (AmmoDisplay* ammo = ammoDisplay.Get())
        ammo->Toggle(on);
}

void InGameScreen::OnSwitchScopeFocus(bool activated)
{
    // A closing scope must not be pressed again before it is off.
    if (!activated)
        if (CustomButton* scope = scopeBtn.Get())
            scope->ToggleInteractable(false);
}

void InGameScreen::OnReload(float duration)
{
    CatchUpAmmoDisplay();
    // The control and the magazine stay out of the way while the bar runs; OnReloadComplete shows
    // the control again, but the magazine display waits for the next scope switch.
    if (CustomButton* scope = scopeBtn.Get())
        scope->ToggleVisibility(false);
    if (AmmoDisplay* ammo = ammoDisplay.Get())
        ammo->Toggle(false);
    // Without a reload bar nobody would report the end of the reload, so it completes at once and
    // the scope control is not lost.
    if (ReloadBar* bar = reloadBar.Get())
        bar->ActivateReload(duration, [this] { OnReloadComplete(); });
    else
        OnReloadComplete();
}

void InGameScreen::OnReloadComplete()
{
    ShowScopeControl();
    // Reset shows a full magazine without asking for the current count.
    if (AmmoDisplay* ammo = ammoDisplay.Get())
        ammo->Reset();
}

void InGameScreen::OnHealthChanged(float fraction)
{
    if (HealthBar* bar = healthBar.Get())
        bar->UpdateBar(fraction);
}

bool InGameScreen::ScopeIsOn() const
{
    const Controls::ScopeController* scope = Controls::ScopeController::Instance.Get();
    return scope && scope->ScopeOn();
}

// Undoes both ways the control is taken away: hidden by OnScopeDown or OnReload, and made
// unresponsive by OnSwitchScopeFocus. Restoring only one would leave it invisible or dead to
// touch.
void InGameScreen::ShowScopeControl()
{
    if (CustomButton* scope = scopeBtn.Get())
    {
        scope->ToggleVisibility(true);
        scope->ToggleInteractable(true);
    }
}

void InGameScreen::SetActive(Engine::SceneObject* object, bool active)
{
    if (object)
        object->SetActive(active);
}
} // namespace UI
