#pragma once

#include <array>
#include <glm/vec3.hpp>

namespace Engine
{
class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// One point of a contact between two colliders.
struct ContactPoint
{
    glm::vec3 point{0.0f};
    // Points from the other collider towards this one: the way this one is pushed.
    glm::vec3 normal{0.0f};
    float separation = 0.0f; // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact as seen by one side: everything here describes the other side,
// except the contact points, which name both. Exits carry no points.
struct Collision
{
    static constexpr int MaxContacts = 4;

    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // its attached rigid body, if any
    Transform* transform = nullptr;
    SceneObject* sceneObject = nullptr;
    // Velocity of this side relative to the other, at the step the contact began.
    glm::vec3 relativeVelocity{0.0f};
    std::array<ContactPoint, MaxContacts> contacts{};
    int contactCount = 0;

    const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
};
} // namespace Engine
