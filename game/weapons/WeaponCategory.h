#pragma once

namespace Engine
{
template <typename E> struct EnumBuilder;
}

// The four weapon families. The player owns Sniper, Rocket and Riffle
// weapons; Gun holds the enemies' weapons and is never offered or saved.
enum class WeaponCategory
{
    Sniper = 0,
    Rocket = 1,
    Riffle = 2,
    Gun = 3,
};

// Content and saves write the category by name ("Sniper"), never by number.
void Describe(Engine::EnumBuilder<WeaponCategory>& type);
