#pragma once

#include "engine/scene/Component.h"

#include <glm/vec4.hpp>
#include <string>

namespace Engine
{
template <typename T> struct TypeBuilder;
// Draws a coloured rim around every renderer under its object (the last
// enemy's red outline). Renderers on objects tagged `skipTag` are left out.
class Outline final : public Component
{
public:
    static void Describe(TypeBuilder<Outline>& type);
    void OnEnable() override;
    void OnDisable() override;
    glm::vec4 color{1.0f, 0.1f, 0.1f, 1.0f};
    // How far the rim stands out, in pixels of a view 1080 pixels high, so it
    // looks the same near and far and at any window size; never thinner than
    // one pixel of the real view.
    float width = 2.0f;
    static constexpr float ReferenceHeight = 1080.0f;
    std::string skipTag = "Weapon";
};
} // namespace Engine
