/*
 * Starts the body's reload animation for a given weapon index.
 */
#include "game/combat/PlayerAnimator.h"

#include "engine/content/TypeRegistry.h"

namespace Player
{
void PlayerAnimator::Describe(Engine::TypeBuilder<PlayerAnimator>& type)
{
    type.Name("PlayerAnimator").Field("animator", &PlayerAnimator::animator);
}

void PlayerAnimator::OnCreate()
{
    if (!animator)
        animator = GetComponent<Engine::Animator>();
}

void PlayerAnimator::PlayReload(int index)
{
    Engine::Animator* target = animator.Get();
    if (!target)
        return;
    // The index is set before the trigger, so the reload that the trigger starts already sees the
    // right variant.
    target->SetInteger(ReloadIndexId, index);
    target->SetTrigger(ReloadId);
}
} // namespace Player
