/*
 * Runs the last stretch of a rocket's flight, from impact to blast. TargetReach doesn't finish the
 * bullet as its base class would; it lights the fuse and starts a timer that leads to Explode.
 * Explode opens the blast collider, plays the effects, runs the postponed base arrival and asks
 * for removal. The blast stays open for BlastWindow after that, and OnBlastEnter passes the
 * explosion on to explosives it touches. Setup connects the notifier, while Reset prepares a
 * reused rocket.
 */
#include "game/combat/RocketBullet.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/CameraController.h"
#include "game/combat/FXManager.h"
#include "game/combat/IExplosible.h"
#include "game/combat/SoundsHolder.h"

namespace Weapons
{
void RocketBullet::Describe(Engine::TypeBuilder<RocketBullet>& type)
{
    type.Name("RocketBullet")
        .Base<Bullet>()
        .Field("burnFX", &RocketBullet::burnFX)
        .Field("explodeCollider", &RocketBullet::explodeCollider)
        .Field("explodeNotifier", &RocketBullet::explodeNotifier);
}

void RocketBullet::OnCreate()
{
    // Off from the start: a blast volume live for the physics step before the
    // first frame would set off whatever stands at the muzzle.
    SetBlast(false);
}

void RocketBullet::Setup()
{
    SetBlast(false);
    if (Helpers::CollisionNotifier* notifier = explodeNotifier.Get())
    {
        notifier->OnCustomTriggerEnter.Subscribe(this, &RocketBullet::OnBlastEnter);
        _subscribed = true;
    }
}

// Both timers capture this, so they are killed before the rocket goes away.
void RocketBullet::OnDestroy()
{
    Bullet::OnDestroy();
    _explodeTween.Kill();
    _blastTween.Kill();
    if (!_subscribed)
        return;
    _subscribed = false;
    if (Helpers::CollisionNotifier* notifier = explodeNotifier.Get())
        notifier->OnCustomTriggerEnter.Unsubscribe(this, &RocketBullet::OnBlastEnter);
}

void RocketBullet::TargetReach()
{
    PrepareExplosion();
}

void RocketBullet::PrepareExplosion()
{
    if (Engine::ParticleSystem* fuse = burnFX.Get())
        fuse->Play();
    // From here HoldsBackRemoval answers true, until Explode clears the flag.
    _armed = true;
    const float delay = Data() ? Data()->explodeDelay : 0.0f;
    // A repeated arrival restarts the fuse instead of leaving two explosions pending.
    _explodeTween.Kill();
    _explodeTween = GetEngine().Tweens().DelayedCall(delay, [this] { Explode(); }).SetTarget(this);
}

void RocketBullet::Explode()
{
    _explodeTween.Kill();
    SetBlast(true);
    // A reused rocket can still carry the closing timer of its previous blast, which would cut
    // this one short.
    _blastTween.Kill();
    _blastTween = GetEngine().Tweens().DelayedCall(BlastWindow, [this] { SetBlast(false); }).SetTarget(this);
    StopBurn();

    const glm::vec3 position = GetTransform().GetPosition();
    if (auto* effects = Gameplay::FXManager::Instance())
        effects->SpawnFX(FxEnum::RocketExplosion, position, ExplosionPlayTime);
    if (auto* sounds = Gameplay::SoundsHolder::Instance.Get())
        Gameplay::SoundsHolder::Play(sounds->explosion);
    if (auto* cameras = Controls::CameraController::Instance.Get())
        cameras->Shake();

    // The base arrival was put off until now; the flag must drop before Remove, or the removal
    // would be held back.
    Bullet::TargetReach();
    _armed = false;
    Remove();
}

void RocketBullet::OnBlastEnter(Engine::Collider& other)
{
    auto* explosive = other.GetSceneObject().GetComponent<Entities::IExplosible>();
    if (!explosive)
        return;
    explosive->Explode(GetTransform().GetPosition());
    // Ignoring the pair keeps the same collider from setting off this blast twice.
    if (Engine::Collider* blast = explodeCollider.Get())
        Engine::Physics::IgnoreCollision(other, *blast);
}

void RocketBullet::Reset()
{
    Bullet::Reset();
    StopBurn();
    SetBlast(false);
}

void RocketBullet::StopBurn()
{
    if (Engine::ParticleSystem* fuse = burnFX.Get())
        fuse->Stop(true);
}

void RocketBullet::SetBlast(bool on)
{
    if (Engine::Collider* blast = explodeCollider.Get())
        blast->SetEnabled(on);
}
} // namespace Weapons
