#pragma once

#include "engine/storage/EnumNames.h"

#include <array>
#include <string_view>

// The four weapon families. The player owns Sniper, Rocket and Riffle
// weapons; Gun holds the enemies' weapons and is never offered or saved.
enum class WeaponCategory
{
    Sniper = 0,
    Rocket = 1,
    Riffle = 2,
    Gun = 3,
};

// Saved by name ("Sniper"), never by number.
template <> struct Engine::EnumNames<WeaponCategory>
{
    static constexpr std::string_view typeName = "WeaponCategory";
    static constexpr std::array<Engine::EnumName<WeaponCategory>, 4> values{{
        {WeaponCategory::Sniper, "Sniper"},
        {WeaponCategory::Rocket, "Rocket"},
        {WeaponCategory::Riffle, "Riffle"},
        {WeaponCategory::Gun, "Gun"},
    }};
};
