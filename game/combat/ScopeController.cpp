#include "game/combat/ScopeController.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/CameraController.h"
#include "game/combat/SoundsHolder.h"
#include "game/progression/GameControl.h"

#include <cmath>

namespace Controls
{
namespace
{
// Game time is a float sum of frame times: fifteen frames of 1/60 s fall a
// hair short of 0.25 s, and a release on that frame must count as focused.
constexpr float TimeTolerance = 1e-5f;
} // namespace

void ScopeController::ResetEvents()
{
    SwitchScope.Clear();
    SwitchScopeFocus.Clear();
    OnUpgradeSwitchDuration.Clear();
}

void ScopeController::Describe(Engine::TypeBuilder<ScopeController>& type)
{
    type.Name("ScopeController").Field("switchOffDelay", &ScopeController::switchOffDelay);
}

void ScopeController::OnCreate()
{
    SceneSingleton<ScopeController>::OnCreate();
    if (_subscribed)
        return;
    _subscribed = true;
    // At creation, so that a press on the HUD's first frame is not missed.
    SwitchScope.Subscribe(this, &ScopeController::OnSwitchScope);
    SwitchScopeFocus.Subscribe(this, &ScopeController::OnSwitchScopeFocus);
}

void ScopeController::Start()
{
    if (_listensToGame)
        return;
    if (GameControl* game = GameControl::Instance.Get())
    {
        game->OnLose.Subscribe(this, &ScopeController::OnLose);
        _listensToGame = true;
    }
}

void ScopeController::OnDestroy()
{
    _focusCheckTween.Kill();
    _scopeTween.Kill();
    if (_subscribed)
    {
        _subscribed = false;
        SwitchScope.Unsubscribe(this, &ScopeController::OnSwitchScope);
        SwitchScopeFocus.Unsubscribe(this, &ScopeController::OnSwitchScopeFocus);
    }
    if (_listensToGame)
    {
        _listensToGame = false;
        if (GameControl* game = GameControl::Instance.Get())
            game->OnLose.Unsubscribe(this, &ScopeController::OnLose);
    }
}

void ScopeController::ScopeButtonUp()
{
    // With the scope off there is nothing to release, and above all no shot.
    if (!_scopeOn)
        return;
    if (FocusOn())
        SwitchScopeFocus.Raise(false);
    else
        SwitchScope.Raise(false);
}

void ScopeController::CancelScope()
{
    _forceScopeOff = true;
    ScopeButtonUp();
}

bool ScopeController::FocusOn() const
{
    return GetTime().time - _lastSwitchScopeTime + TimeTolerance >= SwitchScopeDuration();
}

float ScopeController::SwitchScopeDuration() const
{
    const CameraController* camera = CameraController::Instance.Get();
    return camera ? camera->ScopeDuration() : 0.0f;
}

void ScopeController::UpgradeSwitchDuration(float duration)
{
    if (!std::isfinite(duration) || duration < 0.0f)
    {
        Engine::Log::Warning("ScopeController: zoom duration {} is not a time in seconds; kept {}", duration,
                             SwitchScopeDuration());
        return;
    }
    if (CameraController* camera = CameraController::Instance.Get())
        camera->UpgradeScopeDuration(duration);
    OnUpgradeSwitchDuration.Raise(duration);
}

void ScopeController::OnSwitchScope(bool on)
{
    if (!on)
    {
        if (CameraController* camera = CameraController::Instance.Get())
            camera->ToggleScopeCam(false);
        _focusCheckTween.Kill();
        _scopeOn = false;
        return;
    }
    if (CameraController* camera = CameraController::Instance.Get())
        camera->ToggleScopeCam(true);
    _lastSwitchScopeTime = GetTime().time;
    _forceScopeOff = false;
    if (const Gameplay::SoundsHolder* sounds = Gameplay::SoundsHolder::Instance.Get())
        Gameplay::SoundsHolder::Play(sounds->aim);
    // A check left over from an earlier press must not focus this one.
    _focusCheckTween.Kill();
    _focusCheckTween = GetEngine()
                           .Tweens()
                           .DelayedCall(SwitchScopeDuration() + FocusCheckMargin, [this] { FocusCheck(); })
                           .SetTarget(this);
    _scopeOn = true;
}

void ScopeController::OnSwitchScopeFocus(bool activated)
{
    if (activated)
        return;
    // Released between the zoom's end and the check: focusing now would start
    // automatic fire after the finger has lifted.
    _focusCheckTween.Kill();
    _scopeTween.Kill();
    _scopeTween = GetEngine()
                      .Tweens()
                      .DelayedCall(switchOffDelay + SwitchScopeDuration(), [] { SwitchScope.Raise(false); })
                      .SetTarget(this);
}

void ScopeController::FocusCheck()
{
    // When game time runs slower than real time the zoom is not done yet; the
    // release rule still sees the focus once enough game time has passed.
    if (FocusOn())
        SwitchScopeFocus.Raise(true);
}

void ScopeController::OnLose()
{
    _scopeTween.Kill();
}
} // namespace Controls
