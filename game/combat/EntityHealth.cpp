#include "game/combat/EntityHealth.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

#include <cmath>

namespace Entities
{
void EntityHealth::Describe(Engine::TypeBuilder<EntityHealth>& type)
{
    type.Name("EntityHealth").Field("initialHealth", &EntityHealth::initialHealth);
}

void EntityHealth::OnCreate()
{
    // Full until the first frame sets it for good, so a hit that lands
    // between creation and that frame starts from a sane value.
    _health = initialHealth;
}

void EntityHealth::Start()
{
    _health = initialHealth;
}

void EntityHealth::TakeDamage(float damage, BodyPart part)
{
    if (!std::isfinite(damage))
    {
        Engine::Log::Warning("EntityHealth '{}': ignored a damage that is not a finite number", GetName());
        return;
    }
    _health -= damage;
    // A zero initial health would report a division by zero; such a pool is
    // simply empty.
    OnHealthChanged.Raise(initialHealth != 0.0f ? _health / initialHealth : 0.0f);
    if (_health <= 0.0f)
        Die(part);
    else
        OnRegularDamage();
}

void EntityHealth::Die(BodyPart /*part*/)
{
    if (_isDead)
        return;
    _health = 0.0f;
    _isDead = true;
    OnDie.Raise();
}

void EntityHealth::OnRegularDamage() {}
} // namespace Entities
