/*
 * Turns an animator's state callbacks into one begin and one end event per entry. Entering clears
 * wasExited, and both the update and the exit callback end in Exit, where that flag lets only the
 * first through.
 */
#include "game/ui/framework/HideState.h"

#include "engine/animation/Animator.h"

namespace Module::Ui
{
bool HideState::IsOwner(const Engine::Animator& source) const
{
    return animator.Get() == &source;
}

void HideState::OnStateEnter(Engine::Animator& source, const Engine::AnimatorStateInfo&)
{
    if (!IsOwner(source))
        return;
    wasExited = false;
    OnHideBegin.Raise();
}

void HideState::OnStateUpdate(Engine::Animator& source, const Engine::AnimatorStateInfo&,
                              float normalisedTime)
{
    if (IsOwner(source) && normalisedTime > 1.0f)
        Exit();
}

void HideState::OnStateExit(Engine::Animator& source, const Engine::AnimatorStateInfo&)
{
    if (IsOwner(source))
        Exit();
}

void HideState::Exit()
{
    if (wasExited)
        return;
    // Set before the event is raised, so a listener that sets off another exit callback does not
    // raise it twice.
    wasExited = true;
    OnHideEnd.Raise();
}
} // namespace Module::Ui
