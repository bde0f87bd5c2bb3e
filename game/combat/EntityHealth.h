#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/combat/BodyPart.h"
#include "game/combat/IHealth.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Entities
{
// A health pool that loses damage and dies once. The player uses it as it
// is; the bots' health derives from it and reacts to non-fatal hits and to
// death in its overrides.
class EntityHealth : public Engine::Component, public IHealth
{
public:
    static void Describe(Engine::TypeBuilder<EntityHealth>& type);

    Engine::Event<float> OnHealthChanged;
    Engine::Event<> OnDie;

    // Starting and reference health.
    float initialHealth = 70.0f;

    void OnCreate() override;
    void Start() override;

    // Lowers health and reports the new fraction; at zero or below the pool
    // dies. A dead pool still takes damage (its fraction goes negative) but
    // never dies twice.
    virtual void TakeDamage(float damage, BodyPart part);
    // Health to zero and OnDie, once. The part is for subclasses.
    virtual void Die(BodyPart part);
    // A hit that did not kill; nothing here.
    virtual void OnRegularDamage();

    float InitialHealth() const override { return initialHealth; }
    float Health() const override { return _health; }
    bool IsDead() const { return _isDead; }

    Engine::Event<float>& HealthChangedEvent() override { return OnHealthChanged; }
    Engine::Event<>& DieEvent() override { return OnDie; }

protected:
    float _health = 70.0f;
    bool _isDead = false;
};
} // namespace Entities
