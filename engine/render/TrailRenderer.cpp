/*
 * Keeps a list of past positions, oldest first, which is aged and trimmed once per frame before a
 * new point may be added. Ageing continues while emitting is off, so a trail already laid still
 * runs out.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Engine.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Engine
{
void TrailRenderer::OnCreate()
{
    _points.reserve(static_cast<std::size_t>(std::max(2, maxPoints)));
}

void TrailRenderer::LateUpdate()
{
    const float dt = GetTime().deltaTime;
    for (Point& p : _points)
        p.age += dt;
    _points.erase(
        std::remove_if(_points.begin(), _points.end(), [this](const Point& p) { return p.age > time; }),
        _points.end());
    if (!emitting)
        return;
    const glm::vec3 here = GetTransform().GetPosition();
    // Measured from the last recorded point, not the last frame, so slow movement adds up until it
    // earns a point.
    if (!_points.empty() && glm::distance(_points.back().position, here) < minVertexDistance)
        return;
    if (static_cast<int>(_points.size()) >= maxPoints)
        _points.erase(_points.begin());
    _points.push_back({here, 0.0f});
}
} // namespace Engine
