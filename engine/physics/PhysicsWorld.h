#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Layers.h"

#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace Engine
{
class CharacterJoint;
class Collider;
class Rigidbody;

// The rigid-body simulation of one engine. It runs at the fixed-step phase:
// each call moves every body by one fixed step, writes dynamic bodies back to
// their transforms and then delivers trigger and collision callbacks. The
// same inputs give the same results on one build.
//
// Colliders and rigid bodies join it on their own when enabled. Queries see
// the transforms as they were at the first query or step of the frame; call
// SyncTransforms after moving colliders in the middle of a frame if a query
// must see the new places.
class PhysicsWorld final : public EngineSystem
{
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's world, added at the fixed-step phase on first use.
    static PhysicsWorld& Of(Engine& engine);
    // The most recently created world still alive (what the Physics facade uses).
    static PhysicsWorld* Current();

    void Run(Engine& engine) override;
    void Shutdown(Engine& engine) override;

    // One simulation step of `deltaTime` seconds with its callbacks.
    void Step(float deltaTime);
    void SyncTransforms();

    glm::vec3 GetGravity() const;
    void SetGravity(glm::vec3 gravity);

    // The nearest collider along the ray within maxDistance whose layer is in
    // the mask. A zero or non-finite direction is refused with a warning.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask layerMask,
                 RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first. Returns how many were added.
    int RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask layerMask,
                   std::vector<RaycastHit>& hits,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Contacts between these two colliders are ignored (or no longer).
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;
    // Trigger and collision pairs currently touching.
    std::size_t ContactCount() const;

    struct Impl;

private:
    friend class CharacterJoint;
    friend class Collider;
    friend class Rigidbody;

    void Register(Collider& collider);
    // Out of the simulation and the queries, but a collider standing alone
    // keeps its Bullet object and shape for the next Register.
    void Park(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(CharacterJoint& joint);
    void Unregister(CharacterJoint& joint);
    bool IsHolding(const CharacterJoint& joint) const;

    std::unique_ptr<Impl> _impl;
};
} // namespace Engine
