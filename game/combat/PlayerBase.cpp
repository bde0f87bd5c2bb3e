#include "game/combat/PlayerBase.h"

#include "engine/content/TypeRegistry.h"

namespace Player
{
void PlayerBase::Describe(Engine::TypeBuilder<PlayerBase>& type)
{
    type.Name("PlayerBase");
}
} // namespace Player
