#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
class PhysicsWorld;

// How AddForce and AddTorque read their vector.
enum class ForceMode
{
    Force,          // mass-dependent, spread over one step
    Acceleration,   // mass-independent, spread over one step
    Impulse,        // mass-dependent, at once
    VelocityChange, // mass-independent, at once
};

// Axes a rigid body may not move along or turn about (world axes).
enum class RigidbodyConstraints : std::uint32_t
{
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag)
{
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) ==
           static_cast<std::uint32_t>(flag);
}

template <typename E> struct EnumBuilder;
void Describe(EnumBuilder<RigidbodyConstraints>& type);

// Makes its scene object a simulated body. The colliders on the object and on
// its children (down to the next rigid body) form the body's shape. A dynamic
// body is moved by the simulation and writes its pose back to the transform
// after each step; a kinematic one follows its transform and pushes dynamic
// bodies out of the way. Forces are gathered and applied at the next step.
class Rigidbody final : public Component
{
public:
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;         // linear damping per second
    float angularDrag = 0.05f; // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    glm::vec3 GetVelocity() const { return _velocity; }
    void SetVelocity(glm::vec3 velocity);
    // Radians per second about each world axis.
    glm::vec3 GetAngularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(glm::vec3 velocity);

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // A push away from an explosion at `position`: along the line from the
    // explosion point (lowered by upwardsModifier) to the body's centre, scaled
    // down linearly with the distance from the explosion to the body's nearest
    // collider point, to nothing at `radius`. A radius of 0 pushes at full
    // strength at any distance.
    void AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    // Moves the body at the next step; a kinematic body sweeps there and pushes
    // what is in the way, a dynamic one is placed there.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);

    static void Describe(TypeBuilder<Rigidbody>& type);

    bool IsSleeping() const { return _sleeping; }
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    void ClearPending();

    PhysicsWorld* _world = nullptr;
    int _slot = -1;

    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    bool _velocityDirty = false;
    bool _angularVelocityDirty = false;
    bool _sleeping = false;
    bool _wakeRequested = false;

    // Gathered since the last step, as velocity changes over the step and
    // torques/impulses.
    glm::vec3 _pendingForce{0.0f};
    glm::vec3 _pendingAcceleration{0.0f};
    glm::vec3 _pendingImpulse{0.0f};
    glm::vec3 _pendingVelocityChange{0.0f};
    glm::vec3 _pendingTorque{0.0f};
    glm::vec3 _pendingTorqueImpulse{0.0f};
    glm::vec3 _pendingAngularAcceleration{0.0f};
    glm::vec3 _pendingAngularVelocityChange{0.0f};
    bool _hasPending = false;

    bool _hasMovePosition = false;
    bool _hasMoveRotation = false;
    glm::vec3 _movePosition{0.0f};
    glm::quat _moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
} // namespace Engine
