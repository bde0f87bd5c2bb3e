/*
 * Looks up the icon and title of a weapon category in the catalogue and supplies the fixed tables
 * that sort categories by firing style and types by category. The two text getters share one
 * search and one empty string as fallback. The tables are constants in code, independent of the
 * loaded catalogue, so new categories or types must be entered by hand.
 */
#include "game/weapons/WeaponsData.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace SO
{
namespace
{
const std::string& NoText()
{
    // Static so that the getters can return a reference to it that outlives the call.
    static const std::string empty;
    return empty;
}

std::string CategoryName(WeaponCategory category)
{
    const std::string* name = Engine::EnumInfoOf<WeaponCategory>().NameOf(static_cast<long long>(category));
    return name ? *name : std::to_string(static_cast<int>(category));
}
} // namespace

const WeaponCategoryData* WeaponsData::FindCategory(WeaponCategory category) const
{
    // The first match wins, so a second entry for the same category is never reached.
    for (const WeaponCategoryData& entry : weaponCategoriesData)
        if (entry.category == category)
            return &entry;
    Engine::Log::Error("WeaponsData: the catalogue has no icon and title for the category {}",
                       CategoryName(category));
    return nullptr;
}

const std::string& WeaponsData::GetCategoryIcon(WeaponCategory category) const
{
    const WeaponCategoryData* entry = FindCategory(category);
    // Both branches refer to existing strings, so no temporary is made and the returned reference
    // does not dangle.
    return entry ? entry->icon : NoText();
}

const std::string& WeaponsData::GetCategoryTitle(WeaponCategory category) const
{
    const WeaponCategoryData* entry = FindCategory(category);
    return entry ? entry->title : NoText();
}

const std::vector<WeaponCategory>& WeaponsData::OneShootWeapons()
{
    // Built on the first call and shared by all later ones.
    static const std::vector<WeaponCategory> categories{WeaponCategory::Sniper, WeaponCategory::Rocket};
    return categories;
}

const std::vector<WeaponCategory>& WeaponsData::ContinuousWeapons()
{
    static const std::vector<WeaponCategory> categories{WeaponCategory::Riffle};
    return categories;
}

std::map<WeaponCategory, std::vector<WeaponType>> WeaponsData::WeaponsTypesByCategory()
{
    return {
        {WeaponCategory::Sniper, {WeaponType::Sniper_1, WeaponType::Sniper_2, WeaponType::Sniper_3}},
        {WeaponCategory::Rocket, {WeaponType::Rocket_1, WeaponType::Rocket_2, WeaponType::Rocket_3}},
        {WeaponCategory::Riffle, {WeaponType::Riffle_1, WeaponType::Riffle_2, WeaponType::Riffle_3}},
        {WeaponCategory::Gun, {WeaponType::Gun_1}},
    };
}

void WeaponsData::Describe(Engine::TypeBuilder<WeaponsData>& type)
{
    // The strings are the registered names; a new list needs its own entry here.
    type.Name("WeaponsData")
        .Field("snipers", &WeaponsData::snipers)
        .Field("rockets", &WeaponsData::rockets)
        .Field("riffles", &WeaponsData::riffles)
        .Field("guns", &WeaponsData::guns)
        .Field("weaponCategoriesData", &WeaponsData::weaponCategoriesData);
}
} // namespace SO
