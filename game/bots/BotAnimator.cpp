/*
 * Turns bot actions into animator parameters: integers pick a variant and triggers start the
 * change. OnCreate finds the animator and keeps a reference to it, and the play and index methods
 * do nothing while that reference is empty. Walking, running and the moves asked for by a path all
 * end in SetMoveIndex.
 */
#include "game/bots/BotAnimator.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"

namespace Bots
{
void BotAnimator::Describe(Engine::TypeBuilder<BotAnimator>& type)
{
    type.Name("BotAnimator");
}

void BotAnimator::OnCreate()
{
    // A bot template nests the shared rig, whose root carries the animator,
    // below the bot's own root.
    _animator = GetComponent<Engine::Animator>();
    if (!_animator)
        _animator = GetComponentInChildren<Engine::Animator>(true);
}

void BotAnimator::PlayIdle()
{
    if (Engine::Animator* animator = _animator.Get())
        animator->SetTrigger(IdleId);
}

void BotAnimator::SetAnimationsIndex(int index)
{
    Engine::Animator* animator = _animator.Get();
    if (!animator)
        return;
    // With four variants this draws 0, 1, 2 or 3. BotBase calls this before PlayIdle, so the draw
    // is in place when the first idle is triggered.
    animator->SetInteger(IdleIndexId, GetEngine().random.Range(0, IdleVariants));
    animator->SetInteger(AnimationsIndexId, index);
}

void BotAnimator::SetShootIndex(int index)
{
    Engine::Animator* animator = _animator.Get();
    if (!animator)
        return;
    // Shot and flinch share one index, so a bot's reaction matches the way it shoots.
    animator->SetInteger(ShootIndexId, index);
    animator->SetInteger(ReactIndexId, index);
}

void BotAnimator::PlayReact()
{
    if (Engine::Animator* animator = _animator.Get())
        animator->SetTrigger(AttackReactId);
}

void BotAnimator::PlayShoot()
{
    if (Engine::Animator* animator = _animator.Get())
        animator->SetTrigger(ShootId);
}

void BotAnimator::PlayShootIdle()
{
    if (Engine::Animator* animator = _animator.Get())
        animator->SetTrigger(ShootIdleId);
}

void BotAnimator::PlayWalk()
{
    SetMoveIndex(0);
}

void BotAnimator::PlayRun()
{
    SetMoveIndex(1);
}

void BotAnimator::PlayMove(MoveType moveType)
{
    SetMoveIndex(moveType == MoveType::Walk ? 0 : 1);
}

void BotAnimator::PlaySitInTheCar(int part)
{
    Engine::Animator* animator = _animator.Get();
    if (!animator)
        return;
    // The part is written before the trigger, so the transition it starts reads this seat and not
    // the one from an earlier call.
    animator->SetInteger(CarPartId, part);
    animator->SetTrigger(CarSitId);
}

void BotAnimator::PlayExitTheCar(int part)
{
    Engine::Animator* animator = _animator.Get();
    if (!animator)
        return;
    animator->SetInteger(CarPartId, part);
    animator->SetTrigger(CarExitId);
}

void BotAnimator::SetMoveIndex(int index)
{
    Engine::Animator* animator = _animator.Get();
    if (!animator)
        return;
    // Index before trigger, as for the car.
    animator->SetInteger(MoveIndexId, index);
    animator->SetTrigger(MoveId);
}
} // namespace Bots
