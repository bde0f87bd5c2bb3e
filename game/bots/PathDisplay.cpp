/*
 * Copies a path's local vertices into the LineRenderer on the same object, leaving out a number at
 * the end. This happens once in Start, so later changes to the path do not show.
 */
#include "game/bots/PathDisplay.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstddef>

namespace Entities
{
void PathDisplay::Describe(Engine::TypeBuilder<PathDisplay>& type)
{
    type.Name("PathDisplay")
        .Field("path", &PathDisplay::path)
        .Field("excludeLastCount", &PathDisplay::excludeLastCount);
}

void PathDisplay::Start()
{
    _lineRenderer = GetComponent<Engine::LineRenderer>();
    if (!_lineRenderer)
    {
        Engine::Log::Error("PathDisplay on '{}': no LineRenderer on the object to draw the path with",
                           GetName());
        return;
    }
    if (!path)
    {
        Engine::Log::Error("PathDisplay on '{}': no path to draw", GetName());
        return;
    }

    const std::vector<glm::vec3>& vertices = path->LocalPoints();
    const int vertexCount = static_cast<int>(vertices.size());
    int excluded = excludeLastCount;
    // Left unchecked, a bad count would put the end iterator below outside the vector.
    if (excluded < 0 || excluded > vertexCount)
    {
        Engine::Log::Error("PathDisplay on '{}': excludeLastCount {} is outside 0 to the path's {} vertices",
                           GetName(), excludeLastCount, vertexCount);
        // With 10 vertices, -2 becomes 0 and draws them all, while 12 becomes 10 and draws none.
        excluded = std::clamp(excluded, 0, vertexCount);
    }

    // The copied points are local, so the renderer must not read them as world positions.
    _lineRenderer->useWorldSpace = false;
    _lineRenderer->positions.assign(vertices.begin(), vertices.end() - excluded);
}
} // namespace Entities
