#pragma once

namespace Engine
{
template <typename E> struct EnumBuilder;
}

// The six upgradeable properties of a weapon; each has its own upgrade table
// in the weapon's catalogue entry.
enum class WeaponProperty
{
    Damage = 0,
    Ammo = 1,
    ReloadSpeed = 2,
    FireRate = 3,
    RecoilStrength = 4,
    AimSpeed = 5,
};

void Describe(Engine::EnumBuilder<WeaponProperty>& type);
