#include "game/combat/Attackable.h"

#include "engine/content/TypeRegistry.h"
#include "game/combat/FXManager.h"

namespace Entities
{
void Attackable::Describe(Engine::TypeBuilder<Attackable>& type)
{
    type.Name("Attackable")
        .Field("collider", &Attackable::_collider)
        .Field("attackedFX", &Attackable::attackedFX);
}

void Attackable::OnCreate()
{
    if (!_collider)
        _collider = GetComponent<Engine::Collider>();
}

void Attackable::Attacked(float damage, glm::vec3 hitPoint)
{
    OnAttacked.Raise(damage, hitPoint);
    if (attackedFX == FxEnum::None)
        return;
    if (Gameplay::FXManager* effects = Gameplay::FXManager::Instance())
        effects->SpawnFX(attackedFX, hitPoint, ImpactPlayTime);
}

void Attackable::Disable()
{
    if (Engine::Collider* collider = _collider.Get())
        collider->SetEnabled(false);
}
} // namespace Entities
