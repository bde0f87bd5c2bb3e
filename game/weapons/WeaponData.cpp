/*
 * Registers the fields of a weapon asset with the engine's type registry, pairing each text name
 * with the struct member it refers to.
 */
#include "game/weapons/WeaponData.h"

#include "engine/content/TypeRegistry.h"

namespace SO
{
void WeaponData::Describe(Engine::TypeBuilder<WeaponData>& type)
{
    // Every member of the struct is listed, in the header's order. The strings are independent of
    // the C++ names: renaming a member leaves its registered name alone, while editing a string
    // changes the name the registry knows. A member added to the struct needs an entry here too;
    // without one the registry cannot set it and it keeps its initialiser, as damage would keep
    // 10.
    type.Name("WeaponData")
        .Field("skin", &WeaponData::skin)
        .Field("weaponParts", &WeaponData::weaponParts)
        .Field("unlocked", &WeaponData::unlocked)
        .Field("saveKey", &WeaponData::saveKey)
        .Field("category", &WeaponData::category)
        .Field("type", &WeaponData::type)
        .Field("weaponPrefab", &WeaponData::weaponPrefab)
        .Field("bulletPrefab", &WeaponData::bulletPrefab)
        .Field("bulletIcon", &WeaponData::bulletIcon)
        .Field("damage", &WeaponData::damage)
        .Field("ammoCount", &WeaponData::ammoCount)
        .Field("reloadSpeed", &WeaponData::reloadSpeed)
        .Field("fireRate", &WeaponData::fireRate)
        .Field("recoilStrength", &WeaponData::recoilStrength)
        .Field("aimSpeed", &WeaponData::aimSpeed)
        .Field("recoilLimits", &WeaponData::recoilLimits)
        .Field("teleportBullet", &WeaponData::teleportBullet)
        .Field("teleportDelay", &WeaponData::teleportDelay)
        .Field("shootForce", &WeaponData::shootForce)
        .Field("shootMaxDistance", &WeaponData::shootMaxDistance)
        .Field("launchFX", &WeaponData::launchFX)
        .Field("shootFX", &WeaponData::shootFX)
        .Field("animationIndex", &WeaponData::animationIndex)
        .Field("recoilDuration", &WeaponData::recoilDuration)
        .Field("explodeDelay", &WeaponData::explodeDelay)
        .Field("damageUpgrade", &WeaponData::damageUpgrade)
        .Field("ammoUpgrade", &WeaponData::ammoUpgrade)
        .Field("reloadUpgrade", &WeaponData::reloadUpgrade)
        .Field("fireUpgrade", &WeaponData::fireUpgrade)
        .Field("recoilUpgrade", &WeaponData::recoilUpgrade)
        .Field("aimUpgrade", &WeaponData::aimUpgrade);
}
} // namespace SO
