#include "engine/physics/BoxCollider.h"

#include "engine/scene/Transform.h"

#include <glm/common.hpp>

namespace Engine
{
ColliderShape BoxCollider::GetShape() const
{
    return ColliderShape{ColliderShape::Kind::Box, center, size, 1};
}

glm::vec3 BoxCollider::ClosestPoint(glm::vec3 point) const
{
    // Clamp in the box's own space, where it is axis aligned; scale included.
    const Transform& transform = GetTransform();
    const glm::vec3 local = transform.InverseTransformPoint(point);
    const glm::vec3 half = glm::abs(size) * 0.5f;
    return transform.TransformPoint(glm::clamp(local, center - half, center + half));
}
} // namespace Engine
