#include "game/common/CustomCollisionNotifier.h"

namespace Helpers
{
void CustomCollisionNotifier::OnCreate()
{
    if (!_collider)
        _collider = GetComponent<Engine::Collider>();
}
} // namespace Helpers
