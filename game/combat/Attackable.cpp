/*
 * Passes each hit on as an OnAttacked event and holds the collider that Disable switches off.
 */
#include "game/combat/Attackable.h"

#include "engine/content/TypeRegistry.h"

namespace Entities
{
void Attackable::Describe(Engine::TypeBuilder<Attackable>& type)
{
    type.Name("Attackable").Field("collider", &Attackable::_collider);
}

void Attackable::OnCreate()
{
    // A collider set in content is kept; the lookup only fills a gap.
    if (!_collider)
        _collider = GetComponent<Engine::Collider>();
}

void Attackable::Attacked(float damage, glm::vec3 hitPoint)
{
    OnAttacked.Raise(damage, hitPoint);
}

void Attackable::Disable()
{
    if (Engine::Collider* collider = _collider.Get())
        collider->SetEnabled(false);
}
} // namespace Entities
