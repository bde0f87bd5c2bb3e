#pragma once

#include "engine/render/MeshKind.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine
{
// Triangle lists of the procedural shapes, unit sized and centred on the
// origin (see MeshKind). Positions only: the renderer shades flat from the
// screen-space derivatives, which gives the low-poly look for free.
class MeshBuilder
{
public:
    static std::vector<glm::vec3> Build(MeshKind kind);
};
} // namespace Engine
