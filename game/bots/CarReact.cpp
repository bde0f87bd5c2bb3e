/*
 * Turns a hit on the car's collider into an impact effect, damage to the health and a fresh choice
 * of smoke or fire, then raises its own event. Initialize supplies the health; without one a hit
 * still shows its impact and raises the event but does no damage. When that health dies, the
 * collider's relay is disabled.
 */
#include "game/bots/CarReact.h"

#include "engine/content/TypeRegistry.h"
#include "game/combat/BodyPart.h"
#include "game/combat/FXManager.h"
#include "game/combat/WorldEffects.h"
#include "game/progression/GameControl.h"

#include <cmath>

namespace Entities
{
void CarReact::Describe(Engine::TypeBuilder<CarReact>& type)
{
    type.Name("CarReact")
        .Field("attackable", &CarReact::attackable)
        .Field("smokeFX", &CarReact::smokeFX)
        .Field("burnFX", &CarReact::burnFX)
        .Field("impactFX", &CarReact::impactFX);
}

void CarReact::Initialize(EntityHealth& entityHealth)
{
    // Dropping the old listener first keeps a single subscription, even when the same health is
    // passed again.
    if (EntityHealth* old = _listenedHealth.Get())
        old->OnDie.Unsubscribe(this, &CarReact::OnHealthDie);
    _health = &entityHealth;
    entityHealth.OnDie.Subscribe(this, &CarReact::OnHealthDie);
    _listenedHealth = &entityHealth;
}

void CarReact::Start()
{
    // Once a relay is hooked, another Start must not hook it again, or a hit would do its damage
    // twice.
    if (_listenedAttackable)
        return;
    if (Attackable* relay = attackable.Get())
    {
        relay->OnAttacked.Subscribe(this, &CarReact::Attacked);
        _listenedAttackable = relay;
    }
}

void CarReact::OnDestroy()
{
    if (Attackable* relay = _listenedAttackable.Get())
        relay->OnAttacked.Unsubscribe(this, &CarReact::Attacked);
    _listenedAttackable.Reset();
    if (EntityHealth* health = _listenedHealth.Get())
        health->OnDie.Unsubscribe(this, &CarReact::OnHealthDie);
    _listenedHealth.Reset();
}

void CarReact::Attacked(float damage, glm::vec3 hitPoint)
{
    if (impactFX != FxEnum::None)
        if (Gameplay::FXManager* effects = Gameplay::FXManager::Instance())
            effects->SpawnFX(impactFX, hitPoint, ImpactPlayTime);
    if (EntityHealth* health = _health.Get())
        health->TakeDamage(damage, BodyPart::Body);
    // Runs after TakeDamage so that the share is worked out from the health left after this hit.
    UpdateDamageEffects();
    OnAttacked.Raise();
}

void CarReact::UpdateDamageEffects()
{
    const EntityHealth* health = _health.Get();
    // An initial health of zero would make the division below meaningless.
    if (!health || health->InitialHealth() <= 0.0f)
        return;
    const float share = health->Health() / health->InitialHealth();
    Engine::ParticleSystem* smoke = smokeFX.Get();
    Engine::ParticleSystem* fire = burnFX.Get();
    // Above 0.7 of the health nothing is touched, so effects already playing carry on.
    if (share > SmokeBelow)
        return;
    if (share > BurnBelow)
    {
        if (!smoke)
            return;
        if (!smoke->IsEmitting())
            smoke->Play();
        // At a share of 0.5 this is 5 + floor(20 * 0.2 / 0.3) = 5 + 13 = 18 particles; at 0.7 it
        // is 5.
        const int count =
            MinSmoke +
            static_cast<int>(std::floor(SmokeGrowth * (SmokeBelow - share) / (SmokeBelow - BurnBelow)));
        // Without a game control or its world effects, the count is set on the smoke directly.
        const Controls::GameControl* control = Controls::GameControl::Instance.Get();
        if (Gameplay::WorldEffects* effects = control ? control->worldEffects.Get() : nullptr)
            effects->MultiplyFXEffect(*smoke, count);
        else
            smoke->SetMaxParticles(count);
        return;
    }
    // From a share of 0.4 down, smoke gives way to fire, and at zero the fire stops too.
    if (smoke)
        smoke->Stop();
    if (share > 0.0f)
    {
        if (fire && !fire->IsEmitting())
            fire->Play();
    }
    else if (fire)
        fire->Stop();
}

void CarReact::OnHealthDie()
{
    if (Attackable* relay = attackable.Get())
        relay->Disable();
}
} // namespace Entities
