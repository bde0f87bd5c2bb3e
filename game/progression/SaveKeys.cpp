/*
 * Builds the selected-skin key from a category's registered name; an unregistered category yields
 * the bare suffix.
 */
#include "game/progression/SaveKeys.h"

#include "engine/content/TypeRegistry.h"

namespace StaticData
{
std::string SaveKeys::SelectedSkinKey(WeaponCategory category)
{
    const std::string* name = Engine::EnumInfoOf<WeaponCategory>().NameOf(static_cast<long long>(category));
    return (name ? *name : std::string()) + SelectedSkin;
}
} // namespace StaticData
