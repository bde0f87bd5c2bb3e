/*
 * Registers the four seat sides under the names by which content refers to them.
 */
#include "game/bots/Direction.h"

#include "engine/content/TypeRegistry.h"

void Describe(Engine::EnumBuilder<Direction>& type)
{
    type.Name("Direction")
        .Value("Left", Direction::Left)
        .Value("Right", Direction::Right)
        .Value("Up", Direction::Up)
        .Value("Down", Direction::Down);
}
