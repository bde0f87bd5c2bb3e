/*
 * Records what callers ask of a rigid body between two simulation steps; nothing here moves the
 * body itself. Velocities and move targets overwrite the earlier value and raise a flag, while
 * forces and torques add up in one sum per ForceMode. PhysicsWorld, a friend of the class, can
 * reach these fields directly. Non-finite input is refused with a warning. The body joins the
 * world in OnEnable and leaves it in OnDisable, OnDestroy or the destructor.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

namespace Engine
{
namespace
{
bool IsFinite(glm::vec3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

Rigidbody::~Rigidbody()
{
    if (_world)
        _world->Unregister(*this);
}

void Rigidbody::SetVelocity(glm::vec3 velocity)
{
    if (!IsFinite(velocity))
    {
        Log::Warning("Rigidbody '{}': ignored a non-finite velocity", GetSceneObject().GetName());
        return;
    }
    _velocity = velocity;
    _velocityDirty = true;
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity)
{
    if (!IsFinite(velocity))
    {
        Log::Warning("Rigidbody '{}': ignored a non-finite angular velocity", GetSceneObject().GetName());
        return;
    }
    _angularVelocity = velocity;
    _angularVelocityDirty = true;
}

// The modes keep separate sums because mass and step length enter them differently. A single NaN
// let through would stick, as NaN plus anything is NaN, and spoil its sum until ClearPending.
void Rigidbody::AddForce(glm::vec3 force, ForceMode mode)
{
    if (!IsFinite(force))
    {
        Log::Warning("Rigidbody '{}': ignored a non-finite force", GetSceneObject().GetName());
        return;
    }
    switch (mode)
    {
    case ForceMode::Force:
        _pendingForce += force;
        break;
    case ForceMode::Acceleration:
        _pendingAcceleration += force;
        break;
    case ForceMode::Impulse:
        _pendingImpulse += force;
        break;
    case ForceMode::VelocityChange:
        _pendingVelocityChange += force;
        break;
    }
    _hasPending = true;
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode)
{
    if (!IsFinite(torque))
    {
        Log::Warning("Rigidbody '{}': ignored a non-finite torque", GetSceneObject().GetName());
        return;
    }
    switch (mode)
    {
    case ForceMode::Force:
        _pendingTorque += torque;
        break;
    case ForceMode::Acceleration:
        _pendingAngularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        _pendingTorqueImpulse += torque;
        break;
    case ForceMode::VelocityChange:
        _pendingAngularVelocityChange += torque;
        break;
    }
    _hasPending = true;
}

// Turns a blast into one AddForce call, without torque. With force 400, radius 10 and the nearest
// surface 2.5 away, the scale is 1 - 2.5 / 10 = 0.75 and the push is 300.
void Rigidbody::AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode)
{
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) ||
        !IsFinite(position))
    {
        Log::Warning("Rigidbody '{}': ignored an explosion with non-finite values",
                     GetSceneObject().GetName());
        return;
    }
    const glm::vec3 centre = GetTransform().GetPosition();

    // Distance to the body's surface, so a large body close to the blast is hit hard.
    float distance = glm::length(centre - position);
    std::vector<Collider*> colliders;
    GetSceneObject().GetComponentsInChildren(colliders);
    // The child search can also find colliders attached to another rigid body further down; the
    // test leaves those out. With no collider left, the distance to the centre stands.
    for (Collider* collider : colliders)
        if (collider->IsEnabled() && collider->GetAttachedRigidbody() == this)
            distance = std::min(distance, glm::length(collider->ClosestPoint(position) - position));

    float scale = 1.0f;
    if (radius > 0.0f)
    {
        if (distance >= radius)
            return;
        scale = 1.0f - distance / radius;
    }

    // Lowering the origin tilts the push upwards: a blast 3 to the side at the same height with a
    // modifier of 4 gives (3, 4) / 5, so 0.6 sideways and 0.8 up.
    const glm::vec3 origin = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 direction = centre - origin;
    const float length = glm::length(direction);
    // A body sitting exactly on the blast is thrown straight up.
    direction = length > 1e-5f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (force * scale), mode);
}

void Rigidbody::MovePosition(glm::vec3 position)
{
    if (!IsFinite(position))
    {
        Log::Warning("Rigidbody '{}': ignored a non-finite MovePosition", GetSceneObject().GetName());
        return;
    }
    _movePosition = position;
    _hasMovePosition = true;
}

void Rigidbody::MoveRotation(glm::quat rotation)
{
    // A near-zero quaternion is refused because normalising divides by its length.
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w) || glm::length(rotation) < 1e-6f)
    {
        Log::Warning("Rigidbody '{}': ignored an invalid MoveRotation", GetSceneObject().GetName());
        return;
    }
    _moveRotation = glm::normalize(rotation);
    _hasMoveRotation = true;
}

void Rigidbody::WakeUp()
{
    _wakeRequested = true;
}

// Resets the eight sums together with their flag. Velocities and move targets have flags of their
// own and are not touched.
void Rigidbody::ClearPending()
{
    _pendingForce = _pendingAcceleration = _pendingImpulse = _pendingVelocityChange = glm::vec3(0.0f);
    _pendingTorque = _pendingTorqueImpulse = _pendingAngularAcceleration = _pendingAngularVelocityChange =
        glm::vec3(0.0f);
    _hasPending = false;
}

void Rigidbody::OnEnable()
{
    PhysicsWorld::Of(GetEngine()).Register(*this);
}

void Rigidbody::OnDisable()
{
    if (_world)
        _world->Unregister(*this);
}

void Rigidbody::OnDestroy()
{
    if (_world)
        _world->Unregister(*this);
}
} // namespace Engine
