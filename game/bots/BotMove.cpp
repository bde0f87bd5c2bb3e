/*
 * Ties a followed path to the bot's animation, moving at its start and idle at its end; with no
 * animator linked, only the movement remains.
 */
#include "game/bots/BotMove.h"

#include "engine/content/TypeRegistry.h"
#include "engine/scene/Transform.h"

namespace Entities
{
void BotMove::Describe(Engine::TypeBuilder<BotMove>& type)
{
    type.Name("BotMove")
        .Base<PathFollower>()
        .Field("moveType", &BotMove::moveType)
        .Field("resetPos", &BotMove::resetPos);
}

void BotMove::StartMove()
{
    // The path is moved before the base starts the run, and stays put if path or target is unset.
    if (resetPos && path && target)
        path->GetTransform().SetPosition(target->GetTransform().GetPosition());
    PathFollower::StartMove();
}

void BotMove::OnStartPath()
{
    if (IMoveAnimation* animator = _animator.Get())
        animator->PlayMove(moveType);
}

void BotMove::OnEndPath()
{
    PathFollower::OnEndPath();
    if (IMoveAnimation* animator = _animator.Get())
        animator->PlayIdle();
}
} // namespace Entities
