#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;

// A location's light and air: while enabled, the render world draws with its
// sun, ambient light and fog. The last one enabled wins, so a location root
// carrying one sets the palette of its level.
class SceneLighting final : public Component
{
public:
    static void Describe(TypeBuilder<SceneLighting>& type);

    glm::vec3 sunDirection{-0.4f, -0.8f, 0.45f};
    glm::vec4 sunColor{0.72f, 0.69f, 0.62f, 1.0f};
    glm::vec4 ambientColor{0.42f, 0.45f, 0.52f, 1.0f};
    glm::vec4 fogColor{0.82f, 0.9f, 1.0f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 220.0f;

    void OnEnable() override;
    // Applies the values now (after changing them at run time).
    void Apply();
};
} // namespace Engine
