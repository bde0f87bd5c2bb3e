/*
 * Fills in the relay's collider from its own scene object at creation, leaving one that is already
 * set alone.
 */
#include "game/common/CustomCollisionNotifier.h"

namespace Helpers
{
void CustomCollisionNotifier::Describe(Engine::TypeBuilder<CustomCollisionNotifier>& type)
{
    type.Name("CustomCollisionNotifier").Field("collider", &CustomCollisionNotifier::_collider);
}

void CustomCollisionNotifier::OnCreate()
{
    if (!_collider)
        _collider = GetComponent<Engine::Collider>();
}
} // namespace Helpers
