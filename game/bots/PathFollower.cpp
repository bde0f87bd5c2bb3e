/*
 * Advances a distance along the path each frame, samples the path there and writes the point and
 * heading to the target. StartMove sets that distance and launches MoveCo, which waits startDelay,
 * then alternates stop checks and steps until PathEnded or StopMove. CanStop decides when to pause
 * and StopCo runs the pause. The distance is the shared state: StartMove and OnPathChanged both
 * recompute it from where the target stands, so a changed path does not leave it pointing
 * somewhere else.
 */
#include "game/bots/PathFollower.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <glm/geometric.hpp>

namespace Entities
{
void PathFollower::Describe(Engine::TypeBuilder<PathFollower>& type)
{
    type.Name("PathFollower")
        .Field("isEnabled", &PathFollower::isEnabled)
        .Field("path", &PathFollower::path)
        .Field("target", &PathFollower::target)
        .Field("speed", &PathFollower::speed)
        .Field("startDelay", &PathFollower::startDelay)
        .Field("endOfPathInstruction", &PathFollower::endOfPathInstruction)
        .Field("withStops", &PathFollower::withStops)
        .Field("stopPoints", &PathFollower::stopPoints)
        .Field("stopDistance", &PathFollower::stopDistance)
        .Field("stopInterval", &PathFollower::stopInterval);
}

void PathFollower::Start()
{
    // Taken before the path check, so the height is recorded even when no path is set and the
    // method leaves early.
    CaptureInitialPosition();
    if (!path)
        return;
    path->pathUpdated.Subscribe(this, &PathFollower::OnPathChanged);
    _listenedPath = path;
}

void PathFollower::OnDestroy()
{
    if (_listenedPath)
        _listenedPath->pathUpdated.Unsubscribe(this, &PathFollower::OnPathChanged);
    _listenedPath.Reset();
}

void PathFollower::StartMove()
{
    if (!isEnabled)
        return;
    if (!HasPathAndTarget("start"))
        return;

    // Carry on from wherever the target stands now.
    _distanceTravelled = path->GetClosestDistanceAlongPath(target->GetTransform().GetPosition());
    // The handle stays non-null after the routine has ended or been stopped, so a second call gets
    // no further than the new distance.
    if (!_moveCo.IsNull())
        return;

    _canMove = true;
    _moveCo = StartRoutine(MoveCo());
}

void PathFollower::StopMove()
{
    // The flag is needed besides stopping the routine: a StopCo in progress runs on and reads it
    // before calling OnStartPath.
    _canMove = false;
    StopRoutine(_moveCo);
}

void PathFollower::OnEndPath()
{
    OnEnd.Raise();
}

Engine::Routine PathFollower::MoveCo()
{
    co_await Engine::Wait(startDelay);
    OnStartPath();
    while (_canMove && !PathEnded())
    {
        if (withStops && CanStop())
        {
            // A routine of its own, so the pause runs out even if this one is stopped meanwhile.
            Engine::RoutineHandle pause = StartRoutine(StopCo());
            co_await pause;
        }
        MoveAlongPath();
        co_await Engine::NextFrame();
    }
    OnEndPath();
}

Engine::Routine PathFollower::StopCo()
{
    OnPausePath();
    co_await Engine::Wait(stopInterval);
    // A follower stopped during the pause must not start its move animation again.
    if (_canMove)
        OnStartPath();
}

void PathFollower::MoveAlongPath()
{
    if (!path || !target)
        return;
    CaptureInitialPosition();

    // With speed 3 and a 0.02 s frame the distance grows by 0.06. It is not wrapped here; the two
    // path calls below get the end instruction to deal with distances past the end.
    _distanceTravelled += speed * GetTime().deltaTime;
    const glm::vec3 point = path->GetPointAtDistance(_distanceTravelled, endOfPathInstruction);
    const glm::quat rotation = path->GetRotationAtDistance(_distanceTravelled, endOfPathInstruction);

    // The height stays that of the follower at its first frame, whatever the path does.
    Engine::Transform& moved = target->GetTransform();
    moved.SetPosition({point.x, _initialPos.y, point.z});
    // Only the yaw is kept, so a sloping path does not tilt the target.
    moved.SetEulerAngles({0.0f, Engine::Math::ToEuler(rotation).y, 0.0f});
}

bool PathFollower::PathEnded() const
{
    if (endOfPathInstruction != Engine::EndOfPathInstruction::Stop)
        return false;
    if (!path || !target)
        return false;
    // The end is judged from the target's position, not from _distanceTravelled: at 0.98 of the
    // path the value exceeds 0.97 and the loop in MoveCo ends.
    return path->GetClosestTimeOnPath(target->GetTransform().GetPosition()) > PathEndError;
}

// Tests only the stop point at _stopIndex. Reaching it records it in _pausedStop and moves the
// index on. With one point the index goes from 0 to 1 and wraps to 0, and _pausedStop then blocks
// a second pause until the target is farther away than stopDistance.
bool PathFollower::CanStop()
{
    if (stopPoints.empty() || !target)
        return false;
    if (_stopIndex >= static_cast<int>(stopPoints.size()))
        _stopIndex = 0;

    const Engine::Ref<Engine::SceneObject>& stopPoint = stopPoints[static_cast<std::size_t>(_stopIndex)];
    if (!stopPoint)
    {
        // A stop point taken out of the scene can never be reached; do not let it hold up the rest.
        ++_stopIndex;
        return false;
    }
    const float distance =
        glm::distance(target->GetTransform().GetPosition(), stopPoint->GetTransform().GetPosition());
    if (distance > stopDistance)
    {
        if (_stopIndex == _pausedStop)
            _pausedStop = -1;
        return false;
    }
    if (_stopIndex == _pausedStop)
        return false;
    _pausedStop = _stopIndex;
    ++_stopIndex;
    return true;
}

void PathFollower::OnPathChanged()
{
    if (!path || !target)
        return;
    _distanceTravelled = path->GetClosestDistanceAlongPath(target->GetTransform().GetPosition());
}

void PathFollower::CaptureInitialPosition()
{
    // Normally the first frame; a follower started while disabled takes it at its first step.
    if (_hasInitialPos)
        return;
    _initialPos = GetTransform().GetPosition();
    _hasInitialPos = true;
}

bool PathFollower::HasPathAndTarget(const char* action) const
{
    if (!path)
    {
        Engine::Log::Error("PathFollower on '{}': cannot {} moving without a path", GetName(), action);
        return false;
    }
    if (!target)
    {
        Engine::Log::Error("PathFollower on '{}': cannot {} moving without a target", GetName(), action);
        return false;
    }
    return true;
}
} // namespace Entities
