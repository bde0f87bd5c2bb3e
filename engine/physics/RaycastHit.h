#pragma once

#include <glm/vec3.hpp>

namespace Engine
{
class Collider;
class Rigidbody;
class Transform;

// Whether a query reports trigger colliders; UseGlobal follows the project
// setting (Physics::QueriesHitTriggers, off by default).
enum class QueryTriggerInteraction
{
    UseGlobal,
    Ignore,
    Collide,
};

// What a ray cast hit. The pointers are valid for the rest of the frame; keep
// a Ref to the collider to hold on to it longer.
struct RaycastHit
{
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's attached rigid body, if any
    Transform* transform = nullptr; // the rigid body's transform, else the collider's
};
} // namespace Engine
