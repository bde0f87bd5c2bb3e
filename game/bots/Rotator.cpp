/*
 * Starts an endless tween on the target in Start and ends it in OnDestroy. The tween is found
 * again through the target's transform, as no handle to it is kept.
 */
#include "game/bots/Rotator.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace Gameplay
{
void Rotator::Describe(Engine::TypeBuilder<Rotator>& type)
{
    type.Name("Rotator")
        .Field("rotateDirection", &Rotator::rotateDirection)
        .Field("duration", &Rotator::duration)
        .Field("delay", &Rotator::delay)
        .Field("target", &Rotator::target);
}

void Rotator::Start()
{
    Rotate();
}

void Rotator::OnDestroy()
{
    if (target)
        GetEngine().Tweens().Kill(target->GetTransform());
}

void Rotator::Rotate()
{
    if (!target)
    {
        Engine::Log::Error("Rotator on '{}': no target to rotate", GetName());
        return;
    }
    Engine::Transform& rotated = target->GetTransform();
    // The end angle is the current local one plus rotateDirection. With y at 10 and a
    // rotateDirection of 90 on y, the first loop ends at 100 and the next at 190.
    GetEngine()
        .Tweens()
        .LocalRotate(rotated, rotated.GetLocalEulerAngles() + rotateDirection, duration,
                     Engine::RotateMode::Fast)
        .SetEase(Engine::Ease::Linear)
        .SetDelay(delay)
        .SetLoops(-1, Engine::LoopType::Incremental);
}
} // namespace Gameplay
