/*
 * Describes the capsule as a shape and, for closest-point queries, as a world-space segment with a
 * radius around it.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/scene/Transform.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Engine
{
ColliderShape CapsuleCollider::GetShape() const
{
    return ColliderShape{ColliderShape::Kind::Capsule, center, glm::vec3(radius, height, 0.0f),
                         static_cast<int>(direction)};
}

void CapsuleCollider::GetWorldSegment(glm::vec3& a, glm::vec3& b, float& worldRadius) const
{
    const Transform& transform = GetTransform();
    const glm::vec3 scale = glm::abs(transform.GetLossyScale());
    const int d = glm::clamp(static_cast<int>(direction), 0, 2);
    // The larger scale of the two cross axes sets the radius, so the cross-section stays round
    // under uneven scale.
    worldRadius = std::abs(radius) * std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
    // Height 2 and radius 0.5 at scale 1 leave 0.5 each way. A height below twice the radius
    // leaves 0, which makes a sphere.
    const float halfSegment = std::max(0.0f, std::abs(height) * scale[d] * 0.5f - worldRadius);
    const glm::vec3 axis = glm::normalize(transform.TransformDirection(glm::vec3(d == 0, d == 1, d == 2)));
    const glm::vec3 c = WorldCenter(center);
    a = c - axis * halfSegment;
    b = c + axis * halfSegment;
}

glm::vec3 CapsuleCollider::ClosestPoint(glm::vec3 point) const
{
    glm::vec3 a, b;
    float r = 0.0f;
    GetWorldSegment(a, b, r);
    const glm::vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    const float t =
        lengthSquared > 0.0f ? glm::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 onSegment = a + ab * t;
    const glm::vec3 offset = point - onSegment;
    const float distance = glm::length(offset);
    // Also catches a point on the segment itself, where the division below would be by zero.
    if (distance <= r)
        return point;
    return onSegment + offset * (r / distance);
}
} // namespace Engine
