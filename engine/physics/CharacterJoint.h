#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
class PhysicsWorld;
class Rigidbody;

// Holds its object's rigid body to another one (or to the world when none is
// connected) at a ball joint with a cone of swing and a range of twist, as
// between the bones of a ragdoll. The pose the two bodies have when the joint
// first takes hold is its rest pose.
class CharacterJoint final : public Component
{
public:
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};           // joint point in this object's space
    glm::vec3 axis{1.0f, 0.0f, 0.0f}; // twist axis in this object's space
    float swingLimit = 40.0f;         // degrees either way off the axis
    float lowTwistLimit = -20.0f;     // degrees
    float highTwistLimit = 70.0f;     // degrees
    bool enableCollision = false;     // between the two joined bodies

    static void Describe(TypeBuilder<CharacterJoint>& type);

    // Whether the joint currently holds (both bodies are in the world).
    bool IsHolding() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* _world = nullptr;
    int _slot = -1;
};
} // namespace Engine
