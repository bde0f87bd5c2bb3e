/*
 * Carries one shot from Launch to its hit or a timeout, then reports it through OnRemoved.
 * Initialize links the projectile to its weapon, and Launch starts one of two routines: Flight
 * steps the object toward the hit point, Teleport waits and jumps there. On arrival both call
 * TargetReach, which raises OnTargetShoot and deals the damage. Remove follows at once in Flight
 * and after TeleportCleanupDelay in Teleport. Reset readies a removed projectile for another
 * Launch.
 */
#include "game/combat/Bullet.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/IAttackable.h"
#include "game/combat/Weapon.h"

#include <glm/geometric.hpp>

namespace Weapons
{
void Bullet::Describe(Engine::TypeBuilder<Bullet>& type)
{
    type.Name("Bullet")
        .Field("shootDistance", &Bullet::shootDistance)
        .Field("model", &Bullet::model)
        .Field("simulateFlight", &Bullet::simulateFlight)
        .Field("shootTrail", &Bullet::shootTrail)
        .Field("flightDuration", &Bullet::flightDuration)
        .Field("shake", &Bullet::shake)
        .Field("shakeTarget", &Bullet::shakeTarget);
}

void Bullet::Start()
{
    if (_setUp)
        return;
    _setUp = true;
    Setup();
}

void Bullet::OnDestroy()
{
    // The delayed call captures a raw this, so it must not outlive the projectile.
    _deactivateTween.Kill();
    _modelTween.Kill();
}

Weapon* Bullet::GetWeapon() const
{
    return _weapon.Get();
}

void Bullet::Initialize(Weapon& weapon)
{
    _weapon = &weapon;
    // Copied once here, while Launch reads the damage and data again for each shot.
    _force = weapon.ShootForce();
    _ownCollider = GetComponent<Engine::Collider>();
}

void Bullet::Launch(glm::vec3 hitPoint, bool teleport, Engine::Collider* hitCollider)
{
    if (Weapon* weapon = _weapon.Get())
    {
        _data = weapon->DataShared();
        _damage = weapon->config ? weapon->config->damage : 0.0f;
    }

    const glm::vec3 position = GetTransform().GetPosition();
    const glm::vec3 offset = hitPoint - position;
    const float distance = glm::length(offset);
    // Below 1e-5 there is no direction to normalise: the zero vector avoids the division, and the
    // turn is skipped.
    _direction = distance > 1e-5f ? offset / distance : glm::vec3(0.0f);
    _target = hitPoint;
    _hitCollider = hitCollider;
    if (distance > 1e-5f)
        GetTransform().LookAt(_target);
    _canMove = !teleport;
    SetOwnCollider(true);

    // A reused projectile never runs two flights at once.
    StopRoutine(_moveCo);
    _moveCo = StartRoutine(teleport ? Teleport(hitPoint) : Flight());
}

void Bullet::Reset()
{
    _deactivateTween.Kill();
    StopRoutine(_moveCo);
    if (Engine::SceneObject* shown = model.Get())
        shown->SetActive(true);
    _canMove = true;
}

void Bullet::SetOwnCollider(bool on)
{
    if (Engine::Collider* own = _ownCollider.Get())
        own->SetEnabled(on);
}

Engine::Routine Bullet::Flight()
{
    // Set before the loop, so a flight that does not get within shootDistance still ends after
    // _activeDuration.
    ScheduleRemoval(_activeDuration);
    while (_canMove)
    {
        const float dt = GetTime().deltaTime;
        // _direction has length 1, so _force is the speed: 50 with a 0.02 s frame moves 1 unit.
        GetTransform().Translate(_direction * _force * dt, Engine::Space::World);
        if (glm::distance(GetTransform().GetPosition(), _target) <= shootDistance)
        {
            TargetReach();
            Remove();
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

Engine::Routine Bullet::Teleport(glm::vec3 hitPoint)
{
    const float delay = _data ? _data->teleportDelay : 0.0f;
    SimulateFlight(hitPoint);
    co_await Engine::Wait(delay);
    GetTransform().SetPosition(hitPoint);
    TargetReach();
    ScheduleRemoval(TeleportCleanupDelay);
}

void Bullet::ScheduleRemoval(float seconds)
{
    // The earlier call is dropped, so at most one removal is pending.
    _deactivateTween.Kill();
    _deactivateTween = GetEngine()
                           .Tweens()
                           .DelayedCall(seconds,
                                        [this]
                                        {
                                            if (GetSceneObject().IsActiveInHierarchy())
                                                Remove();
                                        })
                           .SetTarget(this);
}

void Bullet::SimulateFlight(glm::vec3 hitPoint)
{
    Engine::SceneObject* shown = model.Get();
    if (!simulateFlight || !shown)
        return;
    Engine::Transform& modelTransform = shown->GetTransform();
    // Detached so that it does not follow the projectile's jump in Teleport. From an earlier shot
    // it may still lie at the old hit point, hence the placement at the projectile that follows.
    modelTransform.SetParent(nullptr, true);
    modelTransform.SetPositionAndRotation(GetTransform().GetPosition(), GetTransform().GetRotation());
    shown->SetActive(true);
    if (Engine::TrailRenderer* trail = shootTrail.Get())
    {
        // Cleared after the model has been placed, so trail points from before the move are not
        // drawn.
        trail->Clear();
        trail->emitting = true;
    }

    auto& tweens = GetEngine().Tweens();
    _modelTween.Kill();
    // The callback holds a Ref, so a model destroyed in flight is noticed rather than used.
    Engine::Ref<Engine::SceneObject> flying = shown;
    _modelTween = tweens.Move(modelTransform, hitPoint, flightDuration)
                      .OnComplete(
                          [flying]
                          {
                              if (Engine::SceneObject* object = flying.Get())
                                  object->SetActive(false);
                          });
    if (shake)
        if (Engine::SceneObject* hop = shakeTarget.Get())
            tweens.LocalJump(hop->GetTransform(), glm::vec3(0.0f), ShakeJumpPower, 1, flightDuration);
}

void Bullet::TargetReach()
{
    Engine::Collider* collider = _hitCollider.Get();
    // The flag is false when no collider was hit or it is gone by now.
    OnTargetShoot.Raise(_target, collider != nullptr);
    Attack(collider);
}

void Bullet::Attack(Engine::Collider* other)
{
    if (!other)
        return;
    Engine::SceneObject& object = other->GetSceneObject();
    // Damage needs one of these two tags as well as an IAttackable on the collider's own object.
    if (!object.CompareTag("Body") && !object.CompareTag("Attackable"))
        return;
    if (auto* receiver = object.GetComponent<Entities::IAttackable>())
        receiver->Attacked(_damage, _target);
}

void Bullet::Remove()
{
    // The pending end of life is spent either way; a later stale call must
    // not remove the projectile from its next shot.
    _deactivateTween.Kill();
    if (Engine::SceneObject* shown = model.Get())
        shown->SetActive(false);
    _canMove = false;
    SetOwnCollider(false);
    // Raised last, when the projectile is already hidden and stopped. If HoldsBackRemoval returns
    // true only the event is left out.
    if (!HoldsBackRemoval())
        OnRemoved.Raise(*this);
}
} // namespace Weapons
