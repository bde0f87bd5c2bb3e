/*
 * Adds one step to an armed bot's death: after the base handling, the carried key object is
 * hidden.
 */
#include "game/bots/KeyEnemy.h"

#include "engine/content/TypeRegistry.h"

namespace Bots
{
void KeyEnemy::Describe(Engine::TypeBuilder<KeyEnemy>& type)
{
    type.Name("KeyEnemy").Base<EnemyBase>().Field("key", &KeyEnemy::key);
}

void KeyEnemy::OnDie()
{
    EnemyBase::OnDie();
    if (Engine::SceneObject* carried = key.Get())
        carried->SetActive(false);
}
} // namespace Bots
