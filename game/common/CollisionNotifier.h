#pragma once

#include "engine/content/TypeRegistry.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"

namespace Helpers
{
// Relays the physics contacts of its own scene object as events, so that a
// component higher up can react to the contacts of a child collider.
class CollisionNotifier : public Engine::Component
{
public:
    Engine::Event<const Engine::Collision&> OnCustomCollisionEnter;
    Engine::Event<const Engine::Collision&> OnCustomCollisionExit;
    Engine::Event<Engine::Collider&> OnCustomTriggerEnter;
    Engine::Event<Engine::Collider&> OnCustomTriggerExit;

    static void Describe(Engine::TypeBuilder<CollisionNotifier>& type);

    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
};
} // namespace Helpers
