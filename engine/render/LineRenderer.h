#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
// A strip through a list of points, drawn as a camera-facing ribbon: path
// displays, tracers, aim lines.
class LineRenderer final : public Component
{
public:
    static void Describe(TypeBuilder<LineRenderer>& type);
    void OnEnable() override;
    void OnDisable() override;
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true; // else the points are local to the object
    float startWidth = 0.05f;
    float endWidth = 0.05f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    bool loop = false;

    void SetPositions(const std::vector<glm::vec3>& points) { positions = points; }
    int PositionCount() const { return static_cast<int>(positions.size()); }
    // The point in world space.
    glm::vec3 WorldPosition(int index) const;
};
} // namespace Engine
