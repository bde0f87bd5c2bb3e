#pragma once

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace Engine
{
template <typename T> struct TypeBuilder;
// A sprite from the UI sprite library drawn as a quad in the world, either
// in the object's own plane or turned to face the camera.
class SpriteRenderer final : public Component
{
public:
    static void Describe(TypeBuilder<SpriteRenderer>& type);
    void OnEnable() override;
    void OnDisable() override;
    std::string sprite = "circle";
    glm::vec4 color{1.0f};
    glm::vec2 size{1.0f, 1.0f};
    bool billboard = true;
};
} // namespace Engine
