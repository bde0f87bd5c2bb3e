/*
 * Takes a carrier from the start of play to its escape through a chain of events. OnGameStart sets
 * its BotMove going, the mover's OnEnd starts the Escape routine, and that raises OnEscaped after
 * a delay. Death cancels a pending escape. The objects subscribed to are remembered, so each is
 * subscribed once and released in OnDestroy.
 */
#include "game/bots/EnemySuitcase.h"

#include "engine/content/TypeRegistry.h"
#include "engine/routine/RoutineWaits.h"
#include "game/progression/GameControl.h"

namespace Bots
{
void EnemySuitcase::Describe(Engine::TypeBuilder<EnemySuitcase>& type)
{
    type.Name("EnemySuitcase")
        .Base<BotBase>()
        .Field("cooldownDelayOnEscape", &EnemySuitcase::cooldownDelayOnEscape)
        .Field("pathDisplay", &EnemySuitcase::pathDisplay);
}

void EnemySuitcase::Start()
{
    BotBase::Start();
    // Keeps a repeated Start from subscribing twice, which would run OnGameStarted twice per
    // event.
    if (_listenedControl)
        return;
    if (Controls::GameControl* control = Controls::GameControl::Instance.Get())
    {
        control->OnGameStart.Subscribe(this, &EnemySuitcase::OnGameStarted);
        _listenedControl = control;
    }
}

void EnemySuitcase::OnDestroy()
{
    // Uses the remembered control, since Instance may by now be empty or another object.
    if (Controls::GameControl* control = _listenedControl.Get())
        control->OnGameStart.Unsubscribe(this, &EnemySuitcase::OnGameStarted);
    if (Entities::BotMove* move = _listenedMove.Get())
        move->OnEnd.Unsubscribe(this, &EnemySuitcase::OnReachedEnd);
    _listenedControl.Reset();
    _listenedMove.Reset();
    BotBase::OnDestroy();
}

void EnemySuitcase::OnGameStarted()
{
    Entities::BotMove* move = _move.Get();
    if (!move)
        return;
    move->StartMove();
    // A second game start moves the carrier again but must not add a second OnEnd handler.
    if (!_listenedMove)
    {
        move->OnEnd.Subscribe(this, &EnemySuitcase::OnReachedEnd);
        _listenedMove = move;
    }
}

void EnemySuitcase::OnReachedEnd()
{
    const BotHealth* health = _health.Get();
    // A dead or inactive carrier cannot escape, and a non-null handle means the escape has already
    // begun.
    if ((health && health->IsDead()) || !_escapeCo.IsNull() || !GetSceneObject().IsActiveInHierarchy())
        return;
    _escapeCo = StartRoutine(Escape());
}

Engine::Routine EnemySuitcase::Escape()
{
    // The route disappears at once, before the wait, as the carrier has finished it.
    if (Entities::PathDisplay* display = pathDisplay.Get())
        display->GetSceneObject().SetActive(false);
    co_await Engine::Wait(cooldownDelayOnEscape);
    StopAll();
    Entities::Character* body = character.Get();
    OnEscaped.Raise(body ? &body->GetSceneObject() : &GetSceneObject());
}

void EnemySuitcase::OnDie()
{
    BotBase::OnDie();
    // Dying during the wait, say 2 s into the default 3 s, stops the routine before it raises
    // OnEscaped.
    StopRoutine(_escapeCo);
}
} // namespace Bots
