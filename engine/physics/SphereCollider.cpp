/*
 * Describes a sphere to the physics code in local, unscaled units and finds the point of its
 * world-space volume closest to a given position.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/scene/Transform.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Engine
{
ColliderShape SphereCollider::GetShape() const
{
    return ColliderShape{ColliderShape::Kind::Sphere, center, glm::vec3(radius, 0.0f, 0.0f), 1};
}

// A point inside comes back unchanged, so its distance is 0. With world radius 2 around the
// origin, (5, 0, 0) gives (5, 0, 0) * 2 / 5 = (2, 0, 0).
glm::vec3 SphereCollider::ClosestPoint(glm::vec3 point) const
{
    const glm::vec3 scale = glm::abs(GetTransform().GetLossyScale());
    // Absolute values cope with mirrored scales: radius 0.5 with scale (1, 3, -4) gives 0.5 * 4 =
    // 2.
    const float worldRadius = std::abs(radius) * std::max(scale.x, std::max(scale.y, scale.z));
    const glm::vec3 c = WorldCenter(center);
    const glm::vec3 offset = point - c;
    const float distance = glm::length(offset);
    if (distance <= worldRadius)
        return point;
    return c + offset * (worldRadius / distance);
}
} // namespace Engine
