/*
 * Turns each of the four physics callbacks into its matching event, passing the argument on by
 * reference and keeping no state, so a handler that needs the contact later must copy what it
 * uses.
 */
#include "game/common/CollisionNotifier.h"

namespace Helpers
{
void CollisionNotifier::Describe(Engine::TypeBuilder<CollisionNotifier>& type)
{
    type.Name("CollisionNotifier");
}

void CollisionNotifier::OnCollisionEnter(const Engine::Collision& collision)
{
    OnCustomCollisionEnter.Raise(collision);
}

void CollisionNotifier::OnCollisionExit(const Engine::Collision& collision)
{
    OnCustomCollisionExit.Raise(collision);
}

void CollisionNotifier::OnTriggerEnter(Engine::Collider& other)
{
    OnCustomTriggerEnter.Raise(other);
}

void CollisionNotifier::OnTriggerExit(Engine::Collider& other)
{
    OnCustomTriggerExit.Raise(other);
}
} // namespace Helpers
