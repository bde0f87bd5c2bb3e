/*
 * Keeps three stages of one path in step: the curve through the anchors, its vertices in local
 * space and a world-space copy of them. Rebuild makes the first two and marks the copy stale;
 * WorldPath refreshes the copy on demand, and the distance, time and closest-point queries all go
 * through it. Once the path is built, a direct change to the public fields has no effect until
 * NotifyPathModified runs.
 */
#include "engine/path/PathCreator.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <utility>

namespace Engine
{
void PathCreator::Describe(TypeBuilder<PathCreator>& type)
{
    type.Name("PathCreator")
        .Field("anchors", &PathCreator::anchors)
        .Field("isClosed", &PathCreator::isClosed)
        .Field("vertexSpacing", &PathCreator::vertexSpacing);
}

// Does nothing when SetAnchors or an early query has already built the path.
void PathCreator::OnCreate()
{
    // A path made in code gets its anchors after creation; only a partial set is worth a word here.
    if (!_built)
        Rebuild(!anchors.empty());
}

void PathCreator::SetAnchors(std::vector<glm::vec3> newAnchors, bool closed)
{
    anchors = std::move(newAnchors);
    isClosed = closed;
    NotifyPathModified();
}

void PathCreator::NotifyPathModified()
{
    // The rebuild comes first so that listeners reading the path from the event see the new one.
    Rebuild(true);
    pathUpdated.Raise();
}

void PathCreator::Rebuild(bool reportTooFew)
{
    _built = true;
    // The transform's version says nothing about new anchors, so the world copy has to be marked
    // stale here.
    _worldValid = false;
    // The warning does not stop the build: the curve and vertices are still replaced, so no old
    // path lingers.
    if (anchors.size() < 2 && reportTooFew)
        Log::Warning("PathCreator '{}': a path needs at least two anchors, it has {}",
                     GetSceneObject().GetName(), anchors.size());
    _curve = BezierPath(anchors, isClosed);
    _localPath = VertexPath(_curve, vertexSpacing);
}

const VertexPath& PathCreator::WorldPath() const
{
    if (!_built)
        const_cast<PathCreator*>(this)->Rebuild(false); // queried before creation (an inactive object)
    const Transform& transform = GetTransform();
    // Stale after a rebuild or after the transform's version has changed; otherwise repeated
    // queries share the copy already made.
    if (!_worldValid || _worldVersion != transform.GetVersion())
    {
        _worldPath.AssignTransformed(_localPath, transform.LocalToWorldMatrix());
        _worldVersion = transform.GetVersion();
        _worldValid = true;
    }
    return _worldPath;
}

glm::vec3 PathCreator::GetPointAtDistance(float distance, EndOfPathInstruction end) const
{
    return WorldPath().GetPointAtDistance(distance, end);
}

glm::vec3 PathCreator::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const
{
    return WorldPath().GetDirectionAtDistance(distance, end);
}

glm::quat PathCreator::GetRotationAtDistance(float distance, EndOfPathInstruction end) const
{
    return WorldPath().GetRotationAtDistance(distance, end);
}

glm::vec3 PathCreator::GetPointAtTime(float time, EndOfPathInstruction end) const
{
    return WorldPath().GetPointAtTime(time, end);
}

glm::quat PathCreator::GetRotationAtTime(float time, EndOfPathInstruction end) const
{
    return WorldPath().GetRotationAtTime(time, end);
}

float PathCreator::GetClosestDistanceAlongPath(glm::vec3 worldPoint) const
{
    return WorldPath().GetClosestDistanceAlongPath(worldPoint);
}

float PathCreator::GetClosestTimeOnPath(glm::vec3 worldPoint) const
{
    return WorldPath().GetClosestTimeOnPath(worldPoint);
}

glm::vec3 PathCreator::GetClosestPointOnPath(glm::vec3 worldPoint) const
{
    return WorldPath().GetClosestPointOnPath(worldPoint);
}
} // namespace Engine
