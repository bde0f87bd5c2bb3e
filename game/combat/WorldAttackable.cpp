/*
 * Answers a hit on scenery by asking the effects manager for the configured impact effect at the
 * hit point, and ignores the damage.
 */
#include "game/combat/WorldAttackable.h"

#include "engine/content/TypeRegistry.h"
#include "game/combat/FXManager.h"

namespace Entities
{
void WorldAttackable::Describe(Engine::TypeBuilder<WorldAttackable>& type)
{
    type.Name("WorldAttackable").Field("attackedFX", &WorldAttackable::attackedFX);
}

void WorldAttackable::Attacked(float /*damage*/, glm::vec3 hitPoint)
{
    if (attackedFX == FxEnum::None)
        return;
    // Without an effects manager the hit passes silently.
    if (Gameplay::FXManager* effects = Gameplay::FXManager::Instance())
        effects->SpawnFX(attackedFX, hitPoint, ImpactPlayTime);
}
} // namespace Entities
