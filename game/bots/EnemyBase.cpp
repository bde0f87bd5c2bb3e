/*
 * Adds a gun to the base bot and decides when it opens fire. An alert leads there through a short
 * delay, and the end of a run leads there directly; the gun's start event then stops the patrol.
 * Initialize must have found the gun before Start reaches its subscriptions. Death and StopAll
 * both stop the gun.
 */
#include "game/bots/EnemyBase.h"

#include "engine/content/TypeRegistry.h"
#include "engine/routine/RoutineWaits.h"

namespace Bots
{
void EnemyBase::Describe(Engine::TypeBuilder<EnemyBase>& type)
{
    type.Name("EnemyBase").Base<BotBase>();
}

void EnemyBase::Initialize()
{
    BotBase::Initialize();
    _shoot = GetComponent<EnemyShoot>();
    if (EnemyShoot* shoot = _shoot.Get())
        shoot->Initialize(animator.Get(), character.Get(), controlPoint.Get());
}

void EnemyBase::Start()
{
    BotBase::Start();
    // Guards the two subscriptions below against a second Start.
    if (_enemySubscribed)
        return;
    _enemySubscribed = true;
    if (EnemyShoot* shoot = _shoot.Get())
    {
        shoot->OnShootStart.Subscribe(this, &EnemyBase::OnShootStarted);
        _listenedShoot = shoot;
    }
    if (Entities::BotMove* move = _move.Get())
    {
        move->OnEnd.Subscribe(this, &EnemyBase::OnMoveEnded);
        _listenedMove = move;
    }
}

void EnemyBase::OnDestroy()
{
    if (_enemySubscribed)
    {
        _enemySubscribed = false;
        // Unsubscribes from the objects hooked in Start, which are remembered apart from the ones
        // in use.
        if (EnemyShoot* shoot = _listenedShoot.Get())
            shoot->OnShootStart.Unsubscribe(this, &EnemyBase::OnShootStarted);
        if (Entities::BotMove* move = _listenedMove.Get())
            move->OnEnd.Unsubscribe(this, &EnemyBase::OnMoveEnded);
    }
    BotBase::OnDestroy();
}

void EnemyBase::OnDie()
{
    BotBase::OnDie();
    // A pending DelayedShoot needs no stop here, since it checks for death after its wait.
    if (EnemyShoot* shoot = _shoot.Get())
        shoot->StopShoot();
}

void EnemyBase::StopAll()
{
    BotBase::StopAll();
    // Stopping the gun alone would not be enough: a delayed start still waiting could fire it up
    // afterwards.
    StopRoutine(_delayedShootCo);
    if (EnemyShoot* shoot = _shoot.Get())
        shoot->StopShoot();
}

void EnemyBase::OnReactZoneTriggered()
{
    BotBase::OnReactZoneTriggered();
    if (GetSceneObject().IsActiveInHierarchy())
    {
        // A repeated alert starts the 0.2 second wait afresh instead of leaving two routines
        // running.
        StopRoutine(_delayedShootCo);
        _delayedShootCo = StartRoutine(DelayedShoot());
    }
}

Engine::Routine EnemyBase::DelayedShoot()
{
    co_await Engine::Wait(ShootDelayAfterReact);
    // A bot on its run path opens fire when the run ends instead.
    const Entities::BotMove* move = _move.Get();
    const BotHealth* health = _health.Get();
    // Tested after the wait, so a death or a run that began during it still counts. OnMoveEnded
    // starts the gun for a bot that is running.
    if ((move && move->isEnabled) || (health && health->IsDead()))
        co_return;
    if (EnemyShoot* shoot = _shoot.Get())
        shoot->StartShoot();
}

void EnemyBase::ExitCar(int part)
{
    BotBase::ExitCar(part);
    // The patrol starts once the base class has handled getting out.
    if (Entities::EnemyPatrol* patrol = _patrol.Get())
        patrol->StartMove();
}

void EnemyBase::OnShootStarted()
{
    if (Entities::EnemyPatrol* patrol = _patrol.Get())
        patrol->StopMove();
}

void EnemyBase::OnMoveEnded()
{
    // Death stops the run, so this is only a guard against a path that
    // reports its end in the same frame the bot fell.
    const BotHealth* health = _health.Get();
    if (health && health->IsDead())
        return;
    if (EnemyShoot* shoot = _shoot.Get())
        shoot->StartShoot();
}
} // namespace Bots
