/*
 * Reports the start and end of a show animation from the animator's state callbacks, using
 * wasExited to let one end through per entry.
 */
#include "game/ui/framework/ShowState.h"

#include "engine/animation/Animator.h"

namespace Module::Ui
{
bool ShowState::IsOwner(const Engine::Animator& source) const
{
    // Compares identity, so callbacks from another animator are ignored, and so are all of them
    // while the reference is empty.
    return animator.Get() == &source;
}

void ShowState::OnStateEnter(Engine::Animator& source, const Engine::AnimatorStateInfo&)
{
    if (!IsOwner(source))
        return;
    wasExited = false;
    OnStateEntered.Raise();
}

void ShowState::OnStateUpdate(Engine::Animator& source, const Engine::AnimatorStateInfo&,
                              float normalisedTime)
{
    // A normalised time of 1 is the end of the clip, so 1.02 finishes the show even if the
    // animator stays in this state.
    if (IsOwner(source) && normalisedTime > 1.0f)
        Exit();
}

void ShowState::OnStateExit(Engine::Animator& source, const Engine::AnimatorStateInfo&)
{
    if (IsOwner(source))
        Exit();
}

void ShowState::Exit()
{
    if (wasExited)
        return;
    wasExited = true;
    OnStateExited.Raise();
}
} // namespace Module::Ui
