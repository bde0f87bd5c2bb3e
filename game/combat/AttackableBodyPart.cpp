/*
 * Forwards a hit as an event with the zone's part added, so one listener can serve several zones
 * and tell them apart.
 */
#include "game/combat/AttackableBodyPart.h"

#include "engine/content/TypeRegistry.h"

namespace Entities
{
void AttackableBodyPart::Describe(Engine::TypeBuilder<AttackableBodyPart>& type)
{
    type.Name("AttackableBodyPart")
        .Field("part", &AttackableBodyPart::part)
        .Field("collider", &AttackableBodyPart::_collider);
}

void AttackableBodyPart::OnCreate()
{
    if (!_collider)
        _collider = GetComponent<Engine::Collider>();
}

void AttackableBodyPart::Attacked(float damage, glm::vec3 hitPoint)
{
    OnAttackedBody.Raise(damage, hitPoint, part);
}

void AttackableBodyPart::SwitchState(bool activate)
{
    // With no collider set or found in OnCreate, the switch does nothing.
    if (Engine::Collider* collider = _collider.Get())
        collider->SetEnabled(activate);
}
} // namespace Entities
