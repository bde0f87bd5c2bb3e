#pragma once

#include "game/weapons/WeaponCategory.h"
#include "game/weapons/WeaponCategoryData.h"
#include "game/weapons/WeaponData.h"
#include "game/weapons/WeaponType.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace SO
{
// The weapon catalogue: every weapon's data asset, grouped by category. The
// order inside each list is the shop order and the index that identifies a
// weapon within its category in saves and calls, so entries are only ever
// appended.
struct WeaponsData
{
    std::vector<std::shared_ptr<const WeaponData>> snipers;
    std::vector<std::shared_ptr<const WeaponData>> rockets;
    std::vector<std::shared_ptr<const WeaponData>> riffles;
    std::vector<std::shared_ptr<const WeaponData>> guns; // the enemies' weapons
    std::vector<WeaponCategoryData> weaponCategoriesData;

    // The icon and title of the category's first entry; empty, with an
    // error, for a category the catalogue forgot.
    const std::string& GetCategoryIcon(WeaponCategory category) const;
    const std::string& GetCategoryTitle(WeaponCategory category) const;

    // Categories that fire once per scope release, and those that fire while
    // the scope is held. Gun is in neither: it is never the player's.
    static const std::vector<WeaponCategory>& OneShootWeapons();
    static const std::vector<WeaponCategory>& ContinuousWeapons();
    // The weapon types of each category, built afresh on every call. The
    // later types (Sniper_4, Rifle_4, Rocket_4) are in no row.
    static std::map<WeaponCategory, std::vector<WeaponType>> WeaponsTypesByCategory();

    static void Describe(Engine::TypeBuilder<WeaponsData>& type);

private:
    const WeaponCategoryData* FindCategory(WeaponCategory category) const;
};
} // namespace SO
