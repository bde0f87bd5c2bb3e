#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/combat/Bullet.h"
#include "game/common/CollisionNotifier.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Weapons
{
// A rocket: on arrival it lights a fuse, and after the weapon's delay it
// explodes, damaging what it hit and setting off every explosive inside its
// blast volume. An armed rocket stays out of its weapon's pool until it has
// exploded, so the next shot never takes a rocket whose blast is still due.
class RocketBullet : public Bullet
{
public:
    static void Describe(Engine::TypeBuilder<RocketBullet>& type);

    static constexpr float BlastWindow = 1.0f;
    static constexpr float ExplosionPlayTime = 1.0f;

    Engine::Ref<Engine::ParticleSystem> burnFX;
    Engine::Ref<Engine::Collider> explodeCollider;
    Engine::Ref<Helpers::CollisionNotifier> explodeNotifier;

    void OnCreate() override;
    void OnDestroy() override;
    void Reset() override;

    bool IsArmed() const { return _armed; }
    void Explode();

protected:
    void Setup() override;
    void TargetReach() override;
    bool HoldsBackRemoval() const override { return _armed; }

private:
    void PrepareExplosion();
    void OnBlastEnter(Engine::Collider& other);
    void StopBurn();
    void SetBlast(bool on);

    bool _armed = false;
    bool _subscribed = false;
    Engine::Tween _explodeTween;
    Engine::Tween _blastTween;
};
} // namespace Weapons
