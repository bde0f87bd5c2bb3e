#pragma once

namespace Engine
{
template <typename E> struct EnumBuilder;
}

// The identity of one catalogue weapon. Values are fixed: the later additions
// (Sniper_4, Rifle_4, Rocket_4) were appended after Gun_1 rather than slotted
// in next to their families.
enum class WeaponType
{
    Sniper_1 = 0,
    Sniper_2 = 1,
    Sniper_3 = 2,
    Rocket_1 = 3,
    Rocket_2 = 4,
    Rocket_3 = 5,
    Riffle_1 = 6,
    Riffle_2 = 7,
    Riffle_3 = 8,
    Gun_1 = 9,
    Sniper_4 = 10,
    Rifle_4 = 11,
    Rocket_4 = 12,
};

// Content writes the type by name ("Sniper_1").
void Describe(Engine::EnumBuilder<WeaponType>& type);
