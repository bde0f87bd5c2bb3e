#pragma once

#include "engine/render/MeshKind.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
// Draws one procedural shape with its object's transform, flat shaded in its
// colour. `center` and `size` place the shape inside the object, so a single
// object can carry a shape that does not sit at its origin.
class MeshRenderer final : public Component
{
public:
    static void Describe(TypeBuilder<MeshRenderer>& type);
    void OnEnable() override;
    void OnDisable() override;
    MeshKind mesh = MeshKind::Box;
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    // Lit by the sun (false for glowing things: muzzle flashes, tracers).
    bool lit = true;
};
} // namespace Engine
