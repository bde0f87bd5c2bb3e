/*
 * Turns hits, near misses and blasts into damage, alerts and the death throw. A hit enters through
 * AttackedBody and goes on to the health, whose OnDie comes back to OnHealthDie to start the
 * ragdoll. A tagged collider entering the react zone raises OnReactZoneTriggered, and a blast
 * kills through the health directly. These paths share _hitPoint, which must be set before the
 * health is told, because the death throw starts from it.
 */
#include "game/bots/BotReact.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"
#include "game/bots/BotHealth.h"
#include "game/combat/FXManager.h"

namespace Bots
{
void BotReact::Describe(Engine::TypeBuilder<BotReact>& type)
{
    // The cooldown is not among the fields, so it keeps the value of AttackCooldown.
    type.Name("BotReact")
        .Base<Entities::EntityReact>()
        .Field("reactZone", &BotReact::reactZone)
        .Field("headShotDamageMultiplier", &BotReact::headShotDamageMultiplier)
        .Field("explosible", &BotReact::explosible)
        .Field("ragdollController", &BotReact::ragdollController)
        .Field("dieForce", &BotReact::dieForce);
}

void BotReact::OnCreate()
{
    if (Helpers::CollisionNotifier* zone = reactZone.Get())
        _zoneCollider = zone->GetComponent<Engine::Collider>();
}

void BotReact::Initialize(BotHealth& health, Engine::SceneObject* centerPoint)
{
    // Leaving the earlier health first lets Initialize be called again, even with the same health,
    // without one death being handled twice.
    if (BotHealth* previous = _health.Get())
        previous->OnDie.Unsubscribe(this, &BotReact::OnHealthDie);
    _health = &health;
    _centerPoint = centerPoint;
    // Before the bot's own death handling, which is wired on the first frame:
    // the ragdoll must be on before anything else reacts to the death.
    health.OnDie.Subscribe(this, &BotReact::OnHealthDie);
}

void BotReact::Start()
{
    EntityReact::Start();
    if (Helpers::CollisionNotifier* zone = reactZone.Get())
    {
        zone->OnCustomTriggerEnter.Subscribe(this, &BotReact::OnZoneTriggerEnter);
        _listenedZone = zone;
    }
    if (Entities::Explosible* boom = explosible.Get())
    {
        boom->OnExplode.Subscribe(this, &BotReact::OnExplode);
        _listenedExplosible = boom;
    }
}

void BotReact::OnDestroy()
{
    if (Helpers::CollisionNotifier* zone = _listenedZone.Get())
        zone->OnCustomTriggerEnter.Unsubscribe(this, &BotReact::OnZoneTriggerEnter);
    if (Entities::Explosible* boom = _listenedExplosible.Get())
        boom->OnExplode.Unsubscribe(this, &BotReact::OnExplode);
    if (BotHealth* health = _health.Get())
        health->OnDie.Unsubscribe(this, &BotReact::OnHealthDie);
    // The pending call holds a raw pointer to this object, so it must not outlive it.
    _cooldownTween.Kill();
    EntityReact::OnDestroy();
}

void BotReact::AttackedBody(float damage, glm::vec3 hitPoint, BodyPart part)
{
    // A hit within 0.5 s of the last counted one is dropped whole: no damage, no effects, and
    // _hitPoint keeps its value.
    if (!_canReceiveAttack)
        return;
    _canReceiveAttack = false;
    // Real time, so the closing slow motion does not stretch the cooldown.
    _cooldownTween = GetEngine()
                         .Tweens()
                         .DelayedCall(_attackCooldown, [this] { _canReceiveAttack = true; })
                         .SetTarget(this);
    // Stored ahead of TakeDamage, since a deadly hit can lead to OnHealthDie, which throws the
    // body from this point.
    _hitPoint = hitPoint;
    // With the default multiplier of 2, a head shot of 10 becomes 20, while a body hit stays 10.
    // The raised value also goes to the base class at the end.
    if (part == BodyPart::Head)
        damage *= headShotDamageMultiplier;
    if (BotHealth* health = _health.Get())
        health->TakeDamage(damage, part);
    if (part == BodyPart::Head)
    {
        // The head-shot effect appears one unit above the centre point, or above the bot's own
        // position if no centre was given. The blood below is spawned at the hit point for head
        // shots as well.
        const Engine::SceneObject* center = _centerPoint.Get();
        const glm::vec3 origin = center ? center->GetTransform().GetPosition() : GetTransform().GetPosition();
        SpawnFX(FxEnum::HeadShot, origin + glm::vec3(0.0f, 1.0f, 0.0f));
    }
    SpawnFX(FxEnum::BloodExplosion, hitPoint);
    EntityReact::AttackedBody(damage, hitPoint, part);
}

void BotReact::SpawnFX(FxEnum fx, glm::vec3 position)
{
    if (Gameplay::FXManager* manager = Gameplay::FXManager::Instance())
        manager->SpawnFX(fx, position, EffectPlayTime);
}

void BotReact::ChangeAttackableSize(glm::vec3 size, glm::vec3 position, BodyPart part)
{
    for (const auto& zone : attackables)
    {
        Entities::AttackableBodyPart* bodyPart = zone.Get();
        if (!bodyPart || bodyPart->part != part)
            continue;
        if (auto* box = dynamic_cast<Engine::BoxCollider*>(bodyPart->Collider()))
        {
            box->size = size;
            box->center = position;
        }
        // The search ends at the first matching zone even if its collider is not a box, so a later
        // zone of the same part is not touched.
        return;
    }
}

void BotReact::SwitchState(bool activate, bool onlyReactZone)
{
    if (Engine::Collider* zone = _zoneCollider.Get())
        zone->SetEnabled(activate);
    // The base version is named explicitly: a plain one-argument call would reach this class's
    // override, which calls back here without end.
    if (!onlyReactZone)
        EntityReact::SwitchState(activate);
}

void BotReact::SwitchExplosible(bool activate)
{
    if (Entities::Explosible* boom = explosible.Get())
        boom->Toggle(activate);
}

void BotReact::Explode(glm::vec3 position)
{
    if (Entities::Explosible* boom = explosible.Get())
        boom->Explode(position);
}

void BotReact::OnZoneTriggerEnter(Engine::Collider& other)
{
    if (!other.CompareTag(BulletTag) && !other.CompareTag(OutExplosiveTag))
        return;
    Engine::Collider* zone = _zoneCollider.Get();
    // Contacts of one physics step arrive together; the first one switched
    // the zone off, and the rest must not raise the alert again.
    if (zone && !zone->IsEnabled())
        return;
    // Switched off before the event goes out, so listeners already find the zone closed. It stays
    // closed until SwitchState opens it again.
    if (zone)
        zone->SetEnabled(false);
    OnReactZoneTriggered.Raise();
}

void BotReact::OnHealthDie()
{
    SwitchState(false, false);
    if (Entities::RagdollController* ragdoll = ragdollController.Get())
    {
        // The ragdoll is turned on before the throw, so that the impulse meets limbs already
        // released to physics.
        ragdoll->ChangeRagDollState(true);
        ragdoll->ThrowBody(_hitPoint, dieForce, DieUpForce, Engine::ForceMode::Impulse);
    }
}

void BotReact::OnExplode(glm::vec3 point)
{
    // The blast is what kills: the death throw starts from it, not from an
    // older hit or, for a bot never hit, from the world origin.
    BotHealth* health = _health.Get();
    // Has to precede Die, whose OnDie leads to the throw in OnHealthDie. A bot already dead keeps
    // its old point.
    if (health && !health->IsDead())
        _hitPoint = point;
    // Goes past AttackedBody, so the hit cooldown does not hold back a blast.
    if (health)
        health->Die(BodyPart::Body);
    Entities::Explosible* boom = explosible.Get();
    // This push uses the explosive's own force and lift, and comes on top of the death throw with
    // dieForce. It does not depend on the bot having been alive, so a body already down is thrown
    // too.
    if (Entities::RagdollController* ragdoll = ragdollController.Get(); ragdoll && boom)
        ragdoll->ThrowBody(point, boom->Force(), boom->Upwards(), Engine::ForceMode::Impulse);
}
} // namespace Bots
