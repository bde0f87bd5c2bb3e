/*
 * Adds health loss to the shared hit reaction.
 */
#include "game/combat/PlayerReact.h"

#include "engine/content/TypeRegistry.h"

namespace Player
{
void PlayerReact::Describe(Engine::TypeBuilder<PlayerReact>& type)
{
    type.Name("PlayerReact").Base<Entities::EntityReact>();
}

void PlayerReact::AttackedBody(float damage, glm::vec3 hitPoint, BodyPart part)
{
    // The override replaces the base handling, so it must be called explicitly; without Initialize
    // it is all a hit causes.
    EntityReact::AttackedBody(damage, hitPoint, part);
    if (Entities::EntityHealth* health = _health.Get())
        health->TakeDamage(damage, part);
}
} // namespace Player
