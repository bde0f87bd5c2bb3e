#pragma once

#include "engine/physics/RaycastHit.h"
#include "engine/scene/Layers.h"

#include <glm/vec3.hpp>
#include <limits>
#include <vector>

namespace Engine
{
class Collider;
class PhysicsWorld;

// The physics queries and project settings as the game calls them. Queries go
// to the current engine's world (PhysicsWorld::Current); the collision matrix
// and the trigger setting are project-wide, like the layer names.
class Physics
{
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask layerMask,
                        RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        LayerMask layerMask = LayerMask::All());
    static int RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask layerMask,
                          std::vector<RaycastHit>& hits,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Between two colliders of the same world.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);

    // The collision matrix: whether layers a and b touch at all.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Bit n set when `layer` touches layer n.
    static std::uint32_t GetLayerCollisionMask(int layer);

    // Whether queries report trigger colliders by default (off).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    static void SyncTransforms();
    // Back to the default settings: every layer touches every layer, queries skip triggers (tests).
    static void ResetSettings();
};
} // namespace Engine
