#pragma once

#include <glm/vec3.hpp>
#include <string>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace SO
{
// One piece of a weapon won in the chest room, placed over the weapon's outline.
struct WeaponPartImage
{
    std::string part;         // sprite name of the piece
    glm::vec3 position{0.0f}; // local position over the outline

    static void Describe(Engine::TypeBuilder<WeaponPartImage>& type);
};
} // namespace SO
