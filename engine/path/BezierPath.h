#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace Engine
{
// A smooth curve through anchor points: one cubic Bezier segment between
// each pair of neighbouring anchors, with control points placed
// automatically so that the curve passes each anchor without a kink.
class BezierPath
{
public:
    // How far the control points reach, as a fraction of the distance to the
    // neighbouring anchor.
    static constexpr float ControlSpacing = 0.3f;

    BezierPath() = default;
    BezierPath(std::vector<glm::vec3> anchors, bool closed);

    const std::vector<glm::vec3>& Anchors() const { return _anchors; }
    bool IsClosed() const { return _closed; }
    int NumSegments() const;
    // The four points of a segment: anchor, control, control, anchor.
    void GetSegment(int segment, glm::vec3 points[4]) const;
    // Point of a segment at t in [0, 1].
    glm::vec3 Evaluate(int segment, float t) const;

private:
    void PlaceControlPoints();

    std::vector<glm::vec3> _anchors;
    // Two per segment: after its first anchor and before its second.
    std::vector<glm::vec3> _controls;
    bool _closed = false;
};
} // namespace Engine
