/*
 * Registers a category's icon and title, with the category they belong to, as named fields for
 * content.
 */
#include "game/weapons/WeaponCategoryData.h"

#include "engine/content/TypeRegistry.h"

namespace SO
{
void WeaponCategoryData::Describe(Engine::TypeBuilder<WeaponCategoryData>& type)
{
    type.Name("WeaponCategoryData")
        .Field("category", &WeaponCategoryData::category)
        .Field("icon", &WeaponCategoryData::icon)
        .Field("title", &WeaponCategoryData::title);
}
} // namespace SO
