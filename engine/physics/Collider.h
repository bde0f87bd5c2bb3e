#pragma once

#include "engine/physics/Bounds.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
class PhysicsWorld;
class Rigidbody;

// The shape a collider asks the physics world to build, in the collider's own
// space before scaling. The world rebuilds the shape when this changes.
struct ColliderShape
{
    enum class Kind
    {
        Box,
        Sphere,
        Capsule,
    };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f}; // box: full size; sphere: x = radius; capsule: x = radius, y = height
    int direction = 1;    // capsule axis: 0 = x, 1 = y, 2 = z

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// Base of the box, sphere and capsule colliders: a solid or trigger volume on
// the layer of its scene object. It takes part in the physics world while it
// is enabled and its object is active; with a rigid body on its object or a
// parent it moves with that body, otherwise it follows its transform.
class Collider : public Component
{
public:
    ~Collider() override;

    bool isTrigger = false;

    // The nearest rigid body on this object or a parent, or nullptr.
    Rigidbody* GetAttachedRigidbody() const;
    // World-space box around the scaled shape, from the current transform.
    Bounds GetBounds() const;
    // The point of the collider nearest to a world point (the point itself when inside).
    virtual glm::vec3 ClosestPoint(glm::vec3 point) const;
    int GetLayer() const;

    virtual ColliderShape GetShape() const = 0;

    static void Describe(TypeBuilder<Collider>& type);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // World position of the shape's centre and the world scale of the object.
    glm::vec3 WorldCenter(glm::vec3 localCenter) const;

private:
    friend class PhysicsWorld;
    PhysicsWorld* _world = nullptr;
    // Switched off, with what this world built for it kept, so that switching
    // it back on (a pooled projectile at each shot) builds nothing.
    PhysicsWorld* _parkedIn = nullptr;
    int _slot = -1;
};
} // namespace Engine
