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
    float width = 0.04f; // world units the rim stands out
    std::string skipTag = "Weapon";
};
} // namespace Engine
