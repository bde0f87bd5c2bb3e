#pragma once

#include "engine/core/Event.h"
#include "engine/path/BezierPath.h"
#include "engine/path/EndOfPathInstruction.h"
#include "engine/path/VertexPath.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;

// A designer's path in the scene: anchor points in the local space of its
// object, a smooth curve through them and its evenly spaced vertices. The
// queries answer in world space, so moving the object carries the path along.
class PathCreator : public Component
{
public:
    // Content values; after changing them at run time call NotifyPathModified.
    std::vector<glm::vec3> anchors;
    bool isClosed = false;
    float vertexSpacing = 0.25f;

    // Raised after the path has been rebuilt from new anchors or values.
    Event<> pathUpdated;

    static void Describe(TypeBuilder<PathCreator>& type);

    void OnCreate() override;

    void SetAnchors(std::vector<glm::vec3> newAnchors, bool closed = false);
    // Rebuilds the path from the current values and tells the listeners.
    void NotifyPathModified();

    const BezierPath& Curve() const { return _curve; }
    // The vertices in the object's local space.
    const VertexPath& LocalPath() const { return _localPath; }
    const std::vector<glm::vec3>& LocalPoints() const { return _localPath.Points(); }
    // The vertices in world space, refreshed when the object has moved.
    const VertexPath& WorldPath() const;

    int NumPoints() const { return _localPath.NumPoints(); }
    float Length() const { return WorldPath().Length(); }
    glm::vec3 GetPoint(int index) const { return WorldPath().GetPoint(index); }

    glm::vec3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    glm::vec3 GetDirectionAtDistance(float distance,
                                     EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    glm::quat GetRotationAtDistance(float distance,
                                    EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    glm::vec3 GetPointAtTime(float time, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    glm::quat GetRotationAtTime(float time, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    float GetClosestDistanceAlongPath(glm::vec3 worldPoint) const;
    float GetClosestTimeOnPath(glm::vec3 worldPoint) const;
    glm::vec3 GetClosestPointOnPath(glm::vec3 worldPoint) const;

private:
    void Rebuild(bool reportTooFew);

    BezierPath _curve;
    VertexPath _localPath;
    mutable VertexPath _worldPath;
    mutable std::uint32_t _worldVersion = 0;
    mutable bool _worldValid = false;
    bool _built = false;
};
} // namespace Engine
