/*
 * Holds a rectangle as two corners and derives size, centre and containment from them on each
 * call.
 */
#pragma once

#include <glm/vec2.hpp>

namespace Engine
{
// An axis-aligned rectangle given by its lower-left and upper-right corners.
struct Rect
{
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static Rect FromPositionSize(glm::vec2 position, glm::vec2 size) { return {position, position + size}; }

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    // Edges count as inside; if min exceeds max on an axis, no point is contained.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    friend bool operator==(const Rect&, const Rect&) = default;
};
} // namespace Engine
