/*
 * Maps one stored point to world space; index must lie between 0 and PositionCount() - 1.
 */
#include "engine/render/LineRenderer.h"

#include "engine/scene/Transform.h"

namespace Engine
{
glm::vec3 LineRenderer::WorldPosition(int index) const
{
    const glm::vec3 p = positions[static_cast<std::size_t>(index)];
    return useWorldSpace ? p : GetTransform().TransformPoint(p);
}
} // namespace Engine
