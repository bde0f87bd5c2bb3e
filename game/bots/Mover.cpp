/*
 * Starts an endless back-and-forth tween on a target object and removes it on destruction.
 */
#include "game/bots/Mover.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace Gameplay
{
void Mover::Describe(Engine::TypeBuilder<Mover>& type)
{
    type.Name("Mover")
        .Field("moveDirection", &Mover::moveDirection)
        .Field("duration", &Mover::duration)
        .Field("delay", &Mover::delay)
        .Field("target", &Mover::target);
}

void Mover::Start()
{
    Move();
}

void Mover::OnDestroy()
{
    // The tween loops without end, so it has to be killed here; this goes by the target's
    // transform, as no handle is kept.
    if (target)
        GetEngine().Tweens().Kill(target->GetTransform());
}

void Mover::Move()
{
    if (!target)
    {
        Engine::Log::Error("Mover on '{}': no target to move", GetName());
        return;
    }
    Engine::Transform& moved = target->GetTransform();
    // From local (0, 0, 0) the defaults reach (1, 0, 0) after 3 s and return by 6 s.
    GetEngine()
        .Tweens()
        .LocalMove(moved, moved.GetLocalPosition() + moveDirection, duration)
        .SetEase(Engine::Ease::Linear)
        .SetDelay(delay)
        .SetLoops(-1, Engine::LoopType::Yoyo);
}
} // namespace Gameplay
