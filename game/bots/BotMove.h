#pragma once

#include "game/bots/IMoveAnimation.h"
#include "game/bots/MoveType.h"
#include "game/bots/PathFollower.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Entities
{
// A bot's run path: taken when the bot is alerted, or from the start of play
// by a suitcase carrier making its escape. The bot keeps its move animation
// through pauses at stop points and goes idle at the end.
class BotMove : public PathFollower
{
public:
    static void Describe(Engine::TypeBuilder<BotMove>& type);

    MoveType moveType = MoveType::Run;
    // Carries the whole path to the bot before the run, so the route keeps
    // its shape but starts where the bot stands.
    bool resetPos = false;

    void Initialize(IMoveAnimation& animator) { _animator.Set(&animator); }

    void StartMove() override;

protected:
    void OnStartPath() override;
    void OnEndPath() override;

private:
    MoveAnimationLink _animator;
};
} // namespace Entities
