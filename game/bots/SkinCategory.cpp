/*
 * Gives the enum and its one value the names content uses.
 */
#include "game/bots/SkinCategory.h"

#include "engine/content/TypeRegistry.h"

namespace Skins
{
void Describe(Engine::EnumBuilder<SkinCategory>& type)
{
    type.Name("SkinCategory").Value("Character", SkinCategory::Character);
}
} // namespace Skins
