#pragma once

#include "game/weapons/WeaponCategory.h"

#include <string>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace SO
{
// The icon and title the menus show for one weapon category.
struct WeaponCategoryData
{
    WeaponCategory category = WeaponCategory::Sniper;
    std::string icon; // sprite name
    std::string title;

    static void Describe(Engine::TypeBuilder<WeaponCategoryData>& type);
};
} // namespace SO
