#pragma once

#include "engine/path/BezierPath.h"
#include "engine/path/EndOfPathInstruction.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Engine
{
// A path as a polyline of evenly spaced vertices, with the queries a mover
// needs: point, direction and rotation at a distance or a fraction of the
// length, and the closest place on the path to a point. Distances are along
// the polyline; its length is the last vertex's distance. A closed path
// repeats its first vertex at the end.
class VertexPath
{
public:
    VertexPath() = default;
    // Samples the curve with vertices `spacing` apart (as near as a whole
    // number of steps allows).
    VertexPath(const BezierPath& curve, float spacing, glm::vec3 up = {0.0f, 1.0f, 0.0f});

    // The same path carried through a transform (into world space); reuses
    // this path's storage, so refreshing a cache allocates nothing.
    void AssignTransformed(const VertexPath& source, const glm::mat4& matrix);

    bool IsEmpty() const { return _points.empty(); }
    bool IsClosed() const { return _closed; }
    int NumPoints() const { return static_cast<int>(_points.size()); }
    float Length() const { return _length; }
    const std::vector<glm::vec3>& Points() const { return _points; }
    glm::vec3 GetPoint(int index) const;
    // Distance from the start to each vertex.
    const std::vector<float>& Distances() const { return _distances; }

    glm::vec3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    glm::vec3 GetDirectionAtDistance(float distance,
                                     EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Forward along the path, the path's up as the up hint.
    glm::quat GetRotationAtDistance(float distance,
                                    EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    glm::vec3 GetPointAtTime(float time, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    glm::vec3 GetDirectionAtTime(float time, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    glm::quat GetRotationAtTime(float time, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

    float GetClosestDistanceAlongPath(glm::vec3 point) const;
    // The closest distance as a fraction of the length, 0 to 1.
    float GetClosestTimeOnPath(glm::vec3 point) const;
    glm::vec3 GetClosestPointOnPath(glm::vec3 point) const;

    // A distance mapped onto [0, length] as the instruction says.
    float ResolveDistance(float distance, EndOfPathInstruction end) const;

private:
    struct Place
    {
        int index = 0; // the vertex before
        float fraction = 0.0f;
    };
    Place PlaceAt(float resolvedDistance) const;
    void RebuildDistances();
    void RebuildTangents();
    float ClosestDistance(glm::vec3 point, glm::vec3* closest) const;

    std::vector<glm::vec3> _points;
    std::vector<glm::vec3> _tangents;
    std::vector<float> _distances;
    glm::vec3 _up{0.0f, 1.0f, 0.0f};
    float _length = 0.0f;
    bool _closed = false;
};
} // namespace Engine
