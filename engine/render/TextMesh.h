#pragma once

#include "engine/scene/Component.h"

#include <glm/vec4.hpp>
#include <string>

namespace Engine
{
template <typename T> struct TypeBuilder;
// Text floating in the world (damage numbers), always facing the camera.
class TextMesh final : public Component
{
public:
    static void Describe(TypeBuilder<TextMesh>& type);
    void OnEnable() override;
    void OnDisable() override;
    std::string text;
    glm::vec4 color{1.0f};
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.8f};
    float characterSize = 0.5f; // world height of a line
    bool bold = true;
};
} // namespace Engine
