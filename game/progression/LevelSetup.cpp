/*
 * Applies the level's weapon category when the level starts and picks the sprite that marks the
 * level in previews. The preview reads the template's fields and the mission icons, so it does not
 * depend on Start having run.
 */
#include "game/progression/LevelSetup.h"

#include "engine/content/TypeRegistry.h"
#include "game/progression/MissionsSystem.h"
#include "game/weapons/WeaponsController.h"
#include "game/weapons/WeaponsData.h"

#include <algorithm>

namespace Controls
{
void LevelSetup::Describe(Engine::TypeBuilder<LevelSetup>& type)
{
    type.Name("LevelSetup")
        .Field("levelMissions", &LevelSetup::levelMissions)
        .Field("playerWeapon", &LevelSetup::playerWeapon)
        .Field("playerMarker", &LevelSetup::playerMarker)
        .Field("weaponsData", &LevelSetup::weaponsData)
        .Field("verticalLimits", &LevelSetup::verticalLimits)
        .Field("horizontalLimits", &LevelSetup::horizontalLimits)
        .Field("levelReward", &LevelSetup::levelReward)
        .Field("headShotBonus", &LevelSetup::headShotBonus);
}

void LevelSetup::Start()
{
    WeaponsController* weapons = WeaponsController::Instance.Get();
    if (!weapons)
        return;
    // Weapon 0 is unlocked before its category is selected, so the selection finds an owned
    // weapon.
    weapons->UnlockItem(playerWeapon, 0);
    weapons->SelectCategory(playerWeapon);
}

std::string LevelSetup::GetLevelPreview() const
{
    const bool hasBoss = std::any_of(levelMissions.begin(), levelMissions.end(),
                                     [](const Mission& mission) { return mission.botType == BotType::Boss; });
    // A boss takes precedence over the weapon. If the missions system or its data is absent the
    // result is empty, and the weapon icon is not tried instead.
    if (hasBoss)
    {
        const MissionsSystem* missions = MissionsSystem::Instance.Get();
        return missions && missions->data ? missions->data->GetIcon(BotType::Boss) : std::string();
    }
    if (playerWeapon != WeaponCategory::Sniper && weaponsData)
        return weaponsData->GetCategoryIcon(playerWeapon);
    return {};
}
} // namespace Controls
