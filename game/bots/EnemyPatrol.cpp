/*
 * Matches a bot's animation to its progress along a path: the chosen move while it travels, idle
 * at pauses and at the end. The path itself is followed by the base class, which the game's start
 * event sets moving.
 */
#include "game/bots/EnemyPatrol.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/progression/GameControl.h"

namespace Entities
{
void EnemyPatrol::Describe(Engine::TypeBuilder<EnemyPatrol>& type)
{
    type.Name("EnemyPatrol")
        .Base<PathFollower>()
        .Field("moveType", &EnemyPatrol::moveType)
        .Field("moveOnStart", &EnemyPatrol::moveOnStart);
}

void EnemyPatrol::Start()
{
    PathFollower::Start();
    // Without this flag nothing is subscribed, and the patrol waits for another caller of
    // StartMove, such as EnemyBase::ExitCar.
    if (!moveOnStart)
        return;
    Controls::GameControl* gameControl = Controls::GameControl::Instance.Get();
    if (!gameControl)
    {
        Engine::Log::Warning(
            "EnemyPatrol on '{}': no game control in the scene; the patrol will not start with play",
            GetName());
        return;
    }
    gameControl->OnGameStart.Subscribe(this, &PathFollower::StartMove);
    _gameControl = gameControl;
}

void EnemyPatrol::OnDestroy()
{
    // The reference is set only after subscribing, so it also tells whether there is a listener to
    // remove.
    if (_gameControl)
        _gameControl->OnGameStart.Unsubscribe(this, &PathFollower::StartMove);
    _gameControl.Reset();
    PathFollower::OnDestroy();
}

void EnemyPatrol::OnStartPath()
{
    if (IMoveAnimation* animator = _animator.Get())
        animator->PlayMove(moveType);
}

void EnemyPatrol::OnPausePath()
{
    PlayIdle();
}

void EnemyPatrol::OnEndPath()
{
    PathFollower::OnEndPath();
    PlayIdle();
}

void EnemyPatrol::PlayIdle()
{
    if (IMoveAnimation* animator = _animator.Get())
        animator->PlayIdle();
}
} // namespace Entities
