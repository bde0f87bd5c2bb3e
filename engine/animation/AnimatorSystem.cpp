/*
 * Advances the animators and then applies the look-at constraints, so a constraint acts on
 * whatever the animators did in the same Run. Both lists hold Refs that test false once their
 * object is gone. Run skips such entries and sweeps them out at the end, while inactive or
 * disabled ones stay listed for later frames.
 */
#include "engine/animation/AnimatorSystem.h"

#include "engine/animation/Animator.h"
#include "engine/animation/LookAtConstraint.h"

namespace Engine
{
AnimatorSystem& AnimatorSystem::Of(Engine& engine)
{
    if (AnimatorSystem* system = engine.GetSystem<AnimatorSystem>())
        return *system;
    return engine.AddSystem<AnimatorSystem>(FramePhase::Animation);
}

void AnimatorSystem::Add(Animator& animator)
{
    _animators.emplace_back(&animator);
}

void AnimatorSystem::Add(LookAtConstraint& constraint)
{
    _constraints.emplace_back(&constraint);
}

// Moves live entries forward in order and cuts the tail: [A, gone, B] becomes [A, B] with kept at
// 2.
template <typename T> void AnimatorSystem::Compact(std::vector<Ref<T>>& list)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i])
            list[kept++] = list[i];
    list.resize(kept);
}

void AnimatorSystem::Run(Engine& engine)
{
    bool anyGone = false;
    // By index: a state behaviour may create objects with animators.
    for (std::size_t i = 0; i < _animators.size(); ++i)
    {
        // The size is read again on each pass, so an animator added during the loop is advanced in
        // this same Run.
        Animator* animator = _animators[i].Get();
        if (!animator)
        {
            anyGone = true;
            continue;
        }
        if (!animator->IsActiveAndEnabled())
            continue;
        animator->Advance(animator->updateMode == AnimatorUpdateMode::UnscaledTime
                              ? engine.time.unscaledDeltaTime
                              : engine.time.deltaTime);
    }
    for (std::size_t i = 0; i < _constraints.size(); ++i)
    {
        LookAtConstraint* constraint = _constraints[i].Get();
        if (!constraint)
        {
            anyGone = true;
            continue;
        }
        if (constraint->IsActiveAndEnabled())
            constraint->Apply();
    }
    if (anyGone)
    {
        // Done after both loops, because removing entries inside them would shift the indices
        // still to be visited.
        Compact(_animators);
        Compact(_constraints);
    }
}

void AnimatorSystem::Shutdown(Engine& /*engine*/)
{
    _animators.clear();
    _constraints.clear();
}
} // namespace Engine
