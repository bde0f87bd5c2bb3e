/*
 * Tests and clamps points against the box's two corners; its faces count as inside.
 */
#include "engine/physics/Bounds.h"

#include <glm/common.hpp>

namespace Engine
{
bool Bounds::Contains(glm::vec3 point) const
{
    const glm::vec3 min = Min();
    const glm::vec3 max = Max();
    return point.x >= min.x && point.y >= min.y && point.z >= min.z && point.x <= max.x && point.y <= max.y &&
           point.z <= max.z;
}

glm::vec3 Bounds::ClosestPoint(glm::vec3 point) const
{
    return glm::clamp(point, Min(), Max());
}

// Corners at 2 and 6 on an axis give centre 4 and half size 2.
Bounds Bounds::FromMinMax(glm::vec3 min, glm::vec3 max)
{
    return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
}
} // namespace Engine
