/*
 * Registers the two picture names and the template under the field names that content uses for a
 * skin.
 */
#include "game/bots/SkinItemData.h"

#include "engine/content/TypeRegistry.h"

namespace Skins
{
void SkinItemData::Describe(Engine::TypeBuilder<SkinItemData>& type)
{
    type.Name("SkinItemData")
        .Field("icon", &SkinItemData::icon)
        .Field("iconOutline", &SkinItemData::iconOutline)
        .Field("prefab", &SkinItemData::prefab);
}
} // namespace Skins
