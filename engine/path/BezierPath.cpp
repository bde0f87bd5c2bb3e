#include "engine/path/BezierPath.h"

#include <glm/geometric.hpp>
#include <utility>

namespace Engine
{
BezierPath::BezierPath(std::vector<glm::vec3> anchors, bool closed)
    : _anchors(std::move(anchors)), _closed(closed)
{
    // A loop of fewer than three anchors has no shape to close.
    if (_anchors.size() < 3)
        _closed = false;
    PlaceControlPoints();
}

int BezierPath::NumSegments() const
{
    const int anchors = static_cast<int>(_anchors.size());
    if (anchors < 2)
        return 0;
    return _closed ? anchors : anchors - 1;
}

void BezierPath::GetSegment(int segment, glm::vec3 points[4]) const
{
    const std::size_t count = _anchors.size();
    const std::size_t s = static_cast<std::size_t>(segment);
    points[0] = _anchors[s];
    points[1] = _controls[2 * s];
    points[2] = _controls[2 * s + 1];
    points[3] = _anchors[(s + 1) % count];
}

glm::vec3 BezierPath::Evaluate(int segment, float t) const
{
    glm::vec3 p[4];
    GetSegment(segment, p);
    const float u = 1.0f - t;
    return u * u * u * p[0] + 3.0f * u * u * t * p[1] + 3.0f * u * t * t * p[2] + t * t * t * p[3];
}

void BezierPath::PlaceControlPoints()
{
    const int segments = NumSegments();
    _controls.assign(static_cast<std::size_t>(segments) * 2, glm::vec3(0.0f));
    if (segments == 0)
        return;
    const int anchors = static_cast<int>(_anchors.size());
    auto anchor = [&](int i) { return _anchors[static_cast<std::size_t>((i + anchors) % anchors)]; };
    auto control = [&](int index) -> glm::vec3& { return _controls[static_cast<std::size_t>(index)]; };

    // Each inner anchor gets a tangent halfway between the directions to its
    // neighbours; its two control points lie on it, scaled by each
    // neighbour's distance so that short and long segments both stay smooth.
    for (int i = 0; i < anchors; ++i)
    {
        const bool hasPrevious = _closed || i > 0;
        const bool hasNext = _closed || i < anchors - 1;
        if (!hasPrevious || !hasNext)
            continue;
        const glm::vec3 toPrevious = anchor(i - 1) - anchor(i);
        const glm::vec3 toNext = anchor(i + 1) - anchor(i);
        const float previousDistance = glm::length(toPrevious);
        const float nextDistance = glm::length(toNext);
        glm::vec3 tangent(0.0f);
        if (previousDistance > 0.0f)
            tangent -= toPrevious / previousDistance;
        if (nextDistance > 0.0f)
            tangent += toNext / nextDistance;
        const float tangentLength = glm::length(tangent);
        // Opposite neighbours in one line give no bisector: the line itself is the tangent.
        if (tangentLength > 1e-6f)
            tangent /= tangentLength;
        else if (nextDistance > 0.0f)
            tangent = toNext / nextDistance;
        const int segmentAfter = i % segments;
        const int segmentBefore = (i - 1 + segments) % segments;
        control(2 * segmentAfter) = anchor(i) + tangent * nextDistance * ControlSpacing;
        control(2 * segmentBefore + 1) = anchor(i) - tangent * previousDistance * ControlSpacing;
    }

    if (_closed)
        return;
    // The open ends aim at their neighbour's control point, so the curve
    // leaves each end heading into the bend.
    const glm::vec3 first = anchor(0);
    const glm::vec3 last = anchor(anchors - 1);
    if (segments == 1)
    {
        control(0) = first + (last - first) / 3.0f;
        control(1) = first + (last - first) * (2.0f / 3.0f);
        return;
    }
    control(0) = first + (control(1) - first) * 0.5f;
    control(2 * segments - 1) = last + (control(2 * segments - 2) - last) * 0.5f;
}
} // namespace Engine
