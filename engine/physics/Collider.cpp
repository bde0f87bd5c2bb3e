/*
 * Ties a collider to the physics world and works out its world-space box. Enabling registers it,
 * disabling parks it or takes it out, and destroying releases what is left. The world sets and
 * clears the two pointers tested here, at most one being set at a time. Bounds come from the
 * transform at each call, so they need no physics sync.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Engine
{
namespace
{
float MaxAbs(float a, float b)
{
    return std::max(std::abs(a), std::abs(b));
}
} // namespace

Collider::~Collider()
{
    // Only reached without OnDestroy when the object never got that far (or the
    // engine is going away); leave quietly, nothing may be called on us now.
    if (_world)
        _world->Unregister(*this);
    else if (_parkedIn)
        _parkedIn->Unregister(*this);
}

Rigidbody* Collider::GetAttachedRigidbody() const
{
    return GetComponentInParent<Rigidbody>();
}

int Collider::GetLayer() const
{
    return GetSceneObject().GetLayer();
}

glm::vec3 Collider::WorldCenter(glm::vec3 localCenter) const
{
    return GetTransform().TransformPoint(localCenter);
}

Bounds Collider::GetBounds() const
{
    const ColliderShape shape = GetShape();
    const Transform& transform = GetTransform();
    const glm::vec3 center = transform.TransformPoint(shape.center);
    const glm::mat4& m = transform.LocalToWorldMatrix();
    const glm::vec3 scale = glm::abs(transform.GetLossyScale());
    switch (shape.kind)
    {
    case ColliderShape::Kind::Box:
    {
        // Each local half axis, scaled and turned, adds its absolute reach.
        const glm::vec3 half = glm::abs(shape.size) * 0.5f;
        glm::vec3 extents{0.0f};
        // A unit cube turned 45 degrees about y reaches 0.707 * 0.5 twice along x, an extent of
        // about 0.707.
        for (int axis = 0; axis < 3; ++axis)
            extents += glm::abs(glm::vec3(m[axis])) * half[axis];
        return Bounds{center, extents};
    }
    case ColliderShape::Kind::Sphere:
    {
        const float r = std::abs(shape.size.x) * std::max(scale.x, std::max(scale.y, scale.z));
        return Bounds{center, glm::vec3(r)};
    }
    case ColliderShape::Kind::Capsule:
    {
        const int d = glm::clamp(shape.direction, 0, 2);
        const float r = std::abs(shape.size.x) * MaxAbs(scale[(d + 1) % 3], scale[(d + 2) % 3]);
        // The height is end to end, so the cap comes off each half: height 2 and radius 0.5 at
        // scale 1 leave 0.5. A height below the diameter gives 0, a sphere.
        const float halfSegment = std::max(0.0f, std::abs(shape.size.y) * scale[d] * 0.5f - r);
        const glm::vec3 axis =
            glm::normalize(transform.TransformDirection(glm::vec3(d == 0, d == 1, d == 2)));
        return Bounds{center, glm::abs(axis) * halfSegment + glm::vec3(r)};
    }
    }
    return Bounds{center, glm::vec3(0.0f)};
}

glm::vec3 Collider::ClosestPoint(glm::vec3 point) const
{
    return GetBounds().ClosestPoint(point);
}

void Collider::OnEnable()
{
    PhysicsWorld::Of(GetEngine()).Register(*this);
}

void Collider::OnDisable()
{
    if (_world)
        _world->Park(*this);
}

// A disabled collider may be parked with _world null, so both pointers are tried. Unregister
// clears them, leaving the destructor nothing to do.
void Collider::OnDestroy()
{
    if (_world)
        _world->Unregister(*this);
    else if (_parkedIn)
        _parkedIn->Unregister(*this);
}
} // namespace Engine
