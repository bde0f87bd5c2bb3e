/*
 * Keeps the weapon's scope model hidden until the zoom delay has run. The scope controller's
 * switch event drives ToggleVisibility, which shows the model through a delayed call and hides it
 * at once. The delay is read from the controller at Start and then follows its upgrade event.
 */
#include "game/combat/PhysicalScope.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/ScopeController.h"

namespace Player
{
void PhysicalScope::Describe(Engine::TypeBuilder<PhysicalScope>& type)
{
    type.Name("PhysicalScope").Field("scopeObject", &PhysicalScope::scopeObject);
}

void PhysicalScope::Start()
{
    SetVisible(false);
    if (const Controls::ScopeController* scope = Controls::ScopeController::Instance.Get())
        _activateDelay = scope->SwitchScopeDuration();
    // The flag keeps a second Start from subscribing twice, and lets OnDestroy undo only what was
    // done.
    if (_subscribed)
        return;
    _subscribed = true;
    Controls::ScopeController::SwitchScope.Subscribe(this, &PhysicalScope::ToggleVisibility);
    Controls::ScopeController::OnUpgradeSwitchDuration.Subscribe(this, &PhysicalScope::SetActivateDelay);
}

void PhysicalScope::OnDestroy()
{
    // The delayed call captures this, so it must not outlive the component.
    _activateTween.Kill();
    if (!_subscribed)
        return;
    _subscribed = false;
    Controls::ScopeController::SwitchScope.Unsubscribe(this, &PhysicalScope::ToggleVisibility);
    Controls::ScopeController::OnUpgradeSwitchDuration.Unsubscribe(this, &PhysicalScope::SetActivateDelay);
}

void PhysicalScope::ChangeScope(Engine::SceneObject* newScope)
{
    // The new model starts hidden, whatever state it arrived in. A null scope is accepted, and
    // SetVisible then does nothing.
    scopeObject = newScope;
    SetVisible(false);
}

void PhysicalScope::ToggleVisibility(bool activate)
{
    // Drops a pending show first. With a 0.25 delay, switching on and then off after 0.1 never
    // shows the model.
    _activateTween.Kill();
    if (!activate)
    {
        SetVisible(false);
        return;
    }
    _activateTween =
        GetEngine().Tweens().DelayedCall(_activateDelay, [this] { SetVisible(true); }).SetTarget(this);
}

void PhysicalScope::SetVisible(bool visible)
{
    if (Engine::SceneObject* model = scopeObject.Get())
        model->SetActive(visible);
}
} // namespace Player
