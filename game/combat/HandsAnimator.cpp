/*
 * Fires the recoil trigger on the hands' animator.
 */
#include "game/combat/HandsAnimator.h"

#include "engine/content/TypeRegistry.h"

namespace Player
{
void HandsAnimator::Describe(Engine::TypeBuilder<HandsAnimator>& type)
{
    type.Name("HandsAnimator").Field("animator", &HandsAnimator::animator);
}

void HandsAnimator::OnCreate()
{
    // An animator set in content wins over the one on this object; with neither, PlayRecoil does
    // nothing.
    if (!animator)
        animator = GetComponent<Engine::Animator>();
}

void HandsAnimator::PlayRecoil()
{
    if (Engine::Animator* target = animator.Get())
        target->SetTrigger(RecoilId);
}
} // namespace Player
