/*
 * Launches projectiles and gives the weapon its recoil and muzzle effects. SpawnBullet takes a
 * bullet from the pool or creates one, places it, listens to it and records it in _inFlight. The
 * bullet's hits are passed on through the weapon's own OnTargetShoot, and its removal event ends
 * the listening and returns it to the pool. Initialize must run before Recoil, because it records
 * the rest pose that each recoil starts from. OnDestroy lets go of bullets that are still flying.
 */
#include "game/combat/Weapon.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/FXManager.h"
#include "game/combat/HandsAnimator.h"

#include <algorithm>

namespace Weapons
{
void Weapon::Describe(Engine::TypeBuilder<Weapon>& type)
{
    type.Name("Weapon")
        .Field("handVariant", &Weapon::handVariant)
        .Field("handLaunchPoint", &Weapon::handLaunchPoint)
        .Field("aimVariant", &Weapon::aimVariant)
        .Field("aimLaunchPoint", &Weapon::aimLaunchPoint)
        .Field("handsAnimator", &Weapon::handsAnimator)
        .Field("recoilTarget", &Weapon::recoilTarget);
}

void Weapon::Initialize(Engine::SceneObject& shooter, Engine::SceneObject* handHolder, bool includeAim,
                        Engine::SceneObject* aimHolder)
{
    if (!recoilTarget)
        recoilTarget = &shooter;
    // Taken once at rest; Recoil returns to this pose before each kick.
    _startRecoilRot = recoilTarget->GetTransform().GetLocalEulerAngles();

    if (Engine::SceneObject* hand = handVariant.Get(); hand && handHolder)
        MoveKeepingLocal(*hand, *handHolder);

    // The aim model is optional. When it isn't wanted or has no holder it is switched off, so that
    // it doesn't show beside the hand model.
    Engine::SceneObject* aim = aimVariant.Get();
    if (!aim)
        return;
    if (includeAim && aimHolder)
        MoveKeepingLocal(*aim, *aimHolder);
    else
        aim->SetActive(false);
}

void Weapon::MoveKeepingLocal(Engine::SceneObject& object, Engine::SceneObject& parent)
{
    object.GetTransform().SetParent(&parent.GetTransform(), false);
}

Bullet* Weapon::SpawnBullet(const Engine::SceneObject& launchPoint)
{
    // An empty pool leads to a new bullet, which gets Initialize; a pooled one was initialized at
    // its creation and only needs Reset to clear its last flight.
    Bullet* bullet = GetIntanceFromPool(BulletPoolKey);
    if (!bullet)
    {
        const SO::WeaponData* data = Data();
        if (!data || !data->bulletPrefab)
        {
            Engine::Log::Error("Weapon '{}': no projectile template to shoot", GetSceneObject().GetName());
            return nullptr;
        }
        bullet = CreateInstance(Engine::TemplateRef<Bullet>{data->bulletPrefab});
        if (!bullet)
            return nullptr;
        bullet->Initialize(*this);
    }
    else
    {
        bullet->Reset();
    }

    // The position comes from the launch point but the rotation from the weapon itself, so turning
    // the launch point doesn't change the bullet's heading.
    bullet->GetTransform().SetPositionAndRotation(launchPoint.GetTransform().GetPosition(),
                                                  GetTransform().GetRotation());
    // These subscriptions last for one flight. OnBulletRemoved drops them before pooling,
    // otherwise a reused bullet would be subscribed again and could report each hit twice.
    bullet->OnRemoved.Subscribe(this, &Weapon::OnBulletRemoved);
    bullet->OnTargetShoot.Subscribe(this, &Weapon::RelayTargetShoot);
    _inFlight.emplace_back(bullet);
    return bullet;
}

void Weapon::RelayTargetShoot(glm::vec3 hitPoint, bool hitCollider)
{
    OnTargetShoot.Raise(hitPoint, hitCollider);
}

void Weapon::OnBulletRemoved(Bullet& bullet)
{
    Unsubscribe(bullet);
    // The last entry fills the gap, which avoids shifting the rest but doesn't keep the order:
    // removing A from A, B, C leaves C, B.
    auto it = std::find(_inFlight.begin(), _inFlight.end(), Engine::Ref<Bullet>(&bullet));
    if (it != _inFlight.end())
    {
        *it = _inFlight.back();
        _inFlight.pop_back();
    }
    ReturnInstanceToPool(BulletPoolKey, &bullet);
}

void Weapon::Unsubscribe(Bullet& bullet)
{
    bullet.OnRemoved.Unsubscribe(this, &Weapon::OnBulletRemoved);
    bullet.OnTargetShoot.Unsubscribe(this, &Weapon::RelayTargetShoot);
}

void Weapon::Recoil()
{
    Engine::SceneObject* target = recoilTarget.Get();
    if (!target || !config)
        return;
    Engine::Transform& transform = target->GetTransform();
    // Starting from the rest pose keeps rapid shots from adding up: a kick begun halfway through
    // the previous one would otherwise take the tilted pose as its base.
    transform.SetLocalEulerAngles(_startRecoilRot);
    _recoilTween.Kill();
    const float strength = config->RecoilStrength();
    _recoilTween = GetEngine().Tweens().PunchRotation(transform, glm::vec3(-strength, 0.0f, 0.0f),
                                                      Data()->recoilDuration, 0, 0.0f);
    if (Player::HandsAnimator* hands = handsAnimator.Get())
        hands->PlayRecoil();
}

// Plays the effect set in the weapon data at the aim model's muzzle; the overload below plays the
// caller's choice at the hand model's muzzle.
void Weapon::PlayLaunchFX()
{
    const SO::WeaponData* data = Data();
    Engine::SceneObject* muzzle = aimLaunchPoint.Get();
    if (!data || data->launchFX == FxEnum::None || !muzzle)
        return;
    if (auto* effects = Gameplay::FXManager::Instance())
        effects->SpawnFX(data->launchFX, muzzle->GetTransform().GetPosition(), LaunchFxPlayTime);
}

void Weapon::PlayLaunchFX(FxEnum fxEnum)
{
    Engine::SceneObject* muzzle = handLaunchPoint.Get();
    if (fxEnum == FxEnum::None || !muzzle)
        return;
    if (auto* effects = Gameplay::FXManager::Instance())
        effects->SpawnFX(fxEnum, muzzle->GetTransform().GetPosition(), LaunchFxPlayTime);
}

void Weapon::ResetHandPlacement()
{
    if (Engine::SceneObject* hand = handVariant.Get())
    {
        hand->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        hand->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
    }
}

void Weapon::DestroySetup()
{
    Engine::Engine& engine = GetEngine();
    // Both models may live under other parents by now.
    if (Engine::SceneObject* hand = handVariant.Get())
        engine.Destroy(*hand);
    if (Engine::SceneObject* aim = aimVariant.Get())
        engine.Destroy(*aim);
    engine.Destroy(GetSceneObject());
}

void Weapon::OnDestroy()
{
    _recoilTween.Kill();
    // Bullets can outlast the weapon, and their events would then call into a destroyed object.
    // The references are checked because a bullet may already be gone.
    for (const Engine::Ref<Bullet>& ref : _inFlight)
        if (Bullet* bullet = ref.Get())
            Unsubscribe(*bullet);
    _inFlight.clear();
}
} // namespace Weapons
