#pragma once

#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "game/common/SceneSingleton.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Controls
{
// Zooming and firing are one gesture. Holding the scope control turns the
// scope on and blends to the zoomed camera; once the zoom time has passed the
// scope is focused, and releasing it then fires and closes the scope a little
// later. Releasing earlier only closes it. The state is announced through the
// static events below to the view, the shooting, the scope model and the HUD.
class ScopeController : public Helpers::SceneSingleton<ScopeController>
{
public:
    // Process-wide, like the listeners they connect across the scene.
    inline static Engine::Event<bool> SwitchScope;
    inline static Engine::Event<bool> SwitchScopeFocus;
    inline static Engine::Event<float> OnUpgradeSwitchDuration;
    // Drops every listener of the three events; for tests only.
    static void ResetEvents();

    // The focus check waits this much longer than the zoom itself.
    static constexpr float FocusCheckMargin = 0.1f;

    float switchOffDelay = 1.0f;

    static void Describe(Engine::TypeBuilder<ScopeController>& type);

    bool ScopeOn() const { return _scopeOn; }
    bool ForceScopeOff() const { return _forceScopeOff; }

    // The release of the scope control.
    void ScopeButtonUp();
    // Ends the scope without a shot; the following release is ignored.
    void CancelScope();
    bool FocusOn() const;
    float SwitchScopeDuration() const;
    // The equipped weapon's zoom time.
    void UpgradeSwitchDuration(float duration);

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSwitchScope(bool on);
    void OnSwitchScopeFocus(bool activated);
    void FocusCheck();
    void OnLose();

    float _lastSwitchScopeTime = 0.0f;
    Engine::Tween _focusCheckTween;
    Engine::Tween _scopeTween;
    bool _scopeOn = false;
    bool _forceScopeOff = false;
    bool _subscribed = false;
    bool _listensToGame = false;
};
} // namespace Controls
