/*
 * Registers a text name for each upgradeable property, so a new enumerator needs an entry here
 * before the registry can translate it.
 */
#include "game/weapons/WeaponProperty.h"

#include "engine/content/TypeRegistry.h"

void Describe(Engine::EnumBuilder<WeaponProperty>& type)
{
    type.Name("WeaponProperty")
        .Value("Damage", WeaponProperty::Damage)
        .Value("Ammo", WeaponProperty::Ammo)
        .Value("ReloadSpeed", WeaponProperty::ReloadSpeed)
        .Value("FireRate", WeaponProperty::FireRate)
        .Value("RecoilStrength", WeaponProperty::RecoilStrength)
        .Value("AimSpeed", WeaponProperty::AimSpeed);
}
