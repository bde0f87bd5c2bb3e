#pragma once

#include "engine/core/Ref.h"
#include "game/common/CollisionNotifier.h"

namespace Helpers
{
// A contact relay that also names the collider it relays for; when the scene
// leaves that empty, the collider on its own object is taken on creation.
class CustomCollisionNotifier : public CollisionNotifier
{
public:
    Engine::Collider* GetCollider() const { return _collider.Get(); }
    void SetCollider(Engine::Collider* collider) { _collider = collider; }

    static void Describe(Engine::TypeBuilder<CustomCollisionNotifier>& type);

    void OnCreate() override;

private:
    Engine::Ref<Engine::Collider> _collider;
};
} // namespace Helpers
