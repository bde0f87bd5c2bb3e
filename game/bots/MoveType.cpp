/*
 * Registers the movement kinds under the names that content uses.
 */
#include "game/bots/MoveType.h"

#include "engine/content/TypeRegistry.h"

void Describe(Engine::EnumBuilder<MoveType>& type)
{
    type.Name("MoveType").Value("Walk", MoveType::Walk).Value("Run", MoveType::Run);
}
