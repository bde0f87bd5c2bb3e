#pragma once

#include "engine/core/Ref.h"
#include "game/bots/IMoveAnimation.h"
#include "game/bots/MoveType.h"
#include "game/bots/PathFollower.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Controls
{
class GameControl;
}

namespace Entities
{
// A bot's patrol: a walk or run that starts with play (or when the bot gets
// out of a car) and ends when the bot is alerted. The bot idles while it
// pauses at a stop point and at the end.
class EnemyPatrol : public PathFollower
{
public:
    static void Describe(Engine::TypeBuilder<EnemyPatrol>& type);

    MoveType moveType = MoveType::Run;
    bool moveOnStart = true;

    void Initialize(IMoveAnimation& botAnimator) { _animator.Set(&botAnimator); }

    void Start() override;
    void OnDestroy() override;

protected:
    void OnStartPath() override;
    void OnPausePath() override;
    void OnEndPath() override;

private:
    void PlayIdle();

    MoveAnimationLink _animator;
    // The game control we listen to, so the listener goes with us even after a new one took its place.
    Engine::Ref<Controls::GameControl> _gameControl;
};
} // namespace Entities
