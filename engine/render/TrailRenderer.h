#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
// A fading ribbon behind a moving object (a bullet's tracer). It records the
// object's position each frame while emitting and drops points older than
// `time` seconds of game time.
class TrailRenderer final : public Component
{
public:
    static void Describe(TypeBuilder<TrailRenderer>& type);
    void OnEnable() override;
    void OnDisable() override;
    struct Point
    {
        glm::vec3 position;
        float age;
    };

    float time = 0.25f;
    float startWidth = 0.04f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f, 0.95f, 0.7f, 1.0f};
    glm::vec4 endColor{1.0f, 0.95f, 0.7f, 0.0f};
    float minVertexDistance = 0.05f;
    bool emitting = true;
    int maxPoints = 64;

    void OnCreate() override;
    void LateUpdate() override;
    // Forgets every recorded point (a pooled bullet that teleports back).
    void Clear() { _points.clear(); }
    const std::vector<Point>& Points() const { return _points; }

private:
    std::vector<Point> _points;
};
} // namespace Engine
