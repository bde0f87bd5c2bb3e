/*
 * Keeps three switches in step with GameControl. A toggle change calls its Switch method, which
 * moves the handle, passes the value on and gives feedback. Setup uses the same methods with a
 * duration of zero to show the current state on opening. Values reach GameControl at once, but
 * saving is requested only by the close button.
 */
#include "game/ui/menus/SettingsScreen.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/combat/SoundsHolder.h"
#include "game/progression/GameControl.h"
#include "game/ui/UISpawner.h"
#include "game/ui/framework/ModuleScreenKey.h"
#include "sdk/Haptics.h"

namespace UI
{
void SettingsScreen::SettingUnitUI::Describe(Engine::TypeBuilder<SettingUnitUI>& type)
{
    // handlePos is not registered, since Setup fills it from the layout.
    type.Name("SettingsScreen.SettingUnitUI")
        .Field("toggle", &SettingUnitUI::toggle)
        .Field("handle", &SettingUnitUI::handle);
}

void SettingsScreen::Describe(Engine::TypeBuilder<SettingsScreen>& type)
{
    type.Name("SettingsScreen")
        .Base<Module::Ui::AnimatedScreen>()
        .Field("closeButton", &SettingsScreen::closeButton)
        .Field("sounds", &SettingsScreen::sounds)
        .Field("music", &SettingsScreen::music)
        .Field("haptics", &SettingsScreen::haptics)
        .Field("disabledImg", &SettingsScreen::disabledImg)
        .Field("enabledImg", &SettingsScreen::enabledImg);
}

std::string_view SettingsScreen::ScreenKey() const
{
    return Module::Ui::ModuleScreenKey::Settings;
}

void SettingsScreen::InitializeButtons()
{
    // Makes a repeated call harmless: the old connections are cut before new ones replace them, so
    // one change does not run its handler twice.
    DeinitializeButtons();
    if (Engine::Button* close = closeButton.Get())
        _closeClick = close->onClick.Subscribe([this] { OnCloseBtnClick(); });
    if (Engine::Toggle* toggle = sounds.toggle.Get())
        _soundChanged =
            toggle->onValueChanged.Subscribe([this](bool on) { SwitchSound(on, SwitchDuration); });
    if (Engine::Toggle* toggle = music.toggle.Get())
        _musicChanged =
            toggle->onValueChanged.Subscribe([this](bool on) { SwitchMusic(on, SwitchDuration); });
    if (Engine::Toggle* toggle = haptics.toggle.Get())
        _hapticsChanged =
            toggle->onValueChanged.Subscribe([this](bool on) { SwitchHaptics(on, SwitchDuration); });
}

void SettingsScreen::DeinitializeButtons()
{
    _closeClick.Disconnect();
    _soundChanged.Disconnect();
    _musicChanged.Disconnect();
    _hapticsChanged.Disconnect();
}

void SettingsScreen::Start()
{
    Setup();
}

void SettingsScreen::OnDestroy()
{
    DeinitializeButtons();
    AnimatedScreen::OnDestroy();
}

void SettingsScreen::Setup()
{
    // The layout has to place each handle in its on position. It must be read before the Switch
    // calls below, which may move a handle to the mirrored place; a later reading would take off
    // for on.
    for (SettingUnitUI* unit : {&sounds, &haptics, &music})
        if (Engine::Image* handle = unit->handle.Get())
            if (auto* rect = handle->GetSceneObject().GetComponent<Engine::RectTransform>())
                unit->handlePos = rect->anchoredPosition;
    const Controls::GameControl* game = Controls::GameControl::Instance.Get();
    // Without a GameControl all three switches show as on.
    const bool soundOn = game ? game->AudioOn() : true;
    const bool hapticsOn = game ? game->HapticsOn() : true;
    const bool musicOn = game ? game->MusicOn() : true;
    // Without notifying: the handlers are attached already and would animate.
    if (Engine::Toggle* toggle = sounds.toggle.Get())
        toggle->SetIsOnWithoutNotify(soundOn);
    if (Engine::Toggle* toggle = haptics.toggle.Get())
        toggle->SetIsOnWithoutNotify(hapticsOn);
    if (Engine::Toggle* toggle = music.toggle.Get())
        toggle->SetIsOnWithoutNotify(musicOn);
    // A zero duration places the handles without a slide. GameControl gets back the values just
    // read from it, so the settings do not change.
    SwitchSound(soundOn, 0.0f);
    SwitchHaptics(hapticsOn, 0.0f);
    SwitchMusic(musicOn, 0.0f);
}

void SettingsScreen::MoveHandle(SettingUnitUI& unit, bool on, float duration)
{
    Engine::Image* handle = unit.handle.Get();
    if (!handle)
        return;
    // Set before the rect is looked up, so the picture follows the switch even when the handle
    // cannot be moved.
    handle->sprite = on ? enabledImg : disabledImg;
    auto* rect = handle->GetSceneObject().GetComponent<Engine::RectTransform>();
    if (!rect)
        return;
    Engine::TweenManager& tweens = GetEngine().Tweens();
    // A quick second tap can arrive while the handle is still sliding. The old tween is found by
    // its target, which is why the new one below is tagged with the same rect; without the kill,
    // both would pull the handle.
    tweens.Kill(rect);
    // The off place is the on place negated on both axes: a handlePos of (30, 0) gives (30, 0) for
    // on and (-30, 0) for off. This is measured from the anchor, so the anchor has to sit midway
    // between the two.
    const glm::vec2 to = on ? unit.handlePos : -unit.handlePos;
    if (duration <= 0.0f)
        rect->anchoredPosition = to;
    else
        tweens.AnchorMove(*rect, to, duration).SetClock(Engine::TweenClock::Real).SetTarget(rect);
}

void SettingsScreen::SwitchSound(bool on, float duration)
{
    MoveHandle(sounds, on, duration);
    // The new value is passed on before the click is played, so the click comes after the change.
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
        game->SetSound(on);
    if (Gameplay::SoundsHolder* holder = Gameplay::SoundsHolder::Instance.Get())
        Gameplay::SoundsHolder::Play(holder->click);
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
}

void SettingsScreen::SwitchHaptics(bool on, float duration)
{
    MoveHandle(haptics, on, duration);
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
        game->SetHaptics(on);
    if (Gameplay::SoundsHolder* holder = Gameplay::SoundsHolder::Instance.Get())
        Gameplay::SoundsHolder::Play(holder->click);
    // Unlike the other two switches, this one vibrates only when turned on: the player feels the
    // haptics come on, and switching them off does not end in a vibration.
    if (on)
        Sdk::Haptics::Play(Sdk::HapticType::Selection);
}

void SettingsScreen::SwitchMusic(bool on, float duration)
{
    MoveHandle(music, on, duration);
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
        game->SetMusic(on);
    if (Gameplay::SoundsHolder* holder = Gameplay::SoundsHolder::Instance.Get())
        Gameplay::SoundsHolder::Play(holder->click);
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
}

void SettingsScreen::OnCloseBtnClick()
{
    if (Gameplay::SoundsHolder* holder = Gameplay::SoundsHolder::Instance.Get())
        Gameplay::SoundsHolder::Play(holder->click);
    // Saving comes before hiding and covers all three settings, so flipping a switch several times
    // while the screen is open costs one save.
    if (Controls::GameControl* game = Controls::GameControl::Instance.Get())
        game->SaveSettingsData();
    // The router closes the screen when there is one; otherwise the screen hides itself, so the
    // button still works without a UISpawner.
    if (UISpawner* router = UISpawner::Instance.Get())
        router->HideSettingsMenu();
    else
        Hide();
}
} // namespace UI
