#pragma once

#include <glm/vec3.hpp>

namespace Engine
{
// An axis-aligned box in world space, as centre and half size.
struct Bounds
{
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
    bool Contains(glm::vec3 point) const;
    // The point of the box nearest to `point` (the point itself when inside).
    glm::vec3 ClosestPoint(glm::vec3 point) const;
    static Bounds FromMinMax(glm::vec3 min, glm::vec3 max);
};
} // namespace Engine
