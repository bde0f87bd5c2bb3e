/*
 * Registers the chest room component by name, with no fields.
 */
#include "game/progression/ChestRoom.h"

#include "engine/content/TypeRegistry.h"

namespace Gameplay
{
void ChestRoom::Describe(Engine::TypeBuilder<ChestRoom>& type)
{
    type.Name("ChestRoom");
}
} // namespace Gameplay
