/*
 * Gives each weapon category the name that content and saves use, spelled as in the enum.
 */
#include "game/weapons/WeaponCategory.h"

#include "engine/content/TypeRegistry.h"

void Describe(Engine::EnumBuilder<WeaponCategory>& type)
{
    type.Name("WeaponCategory")
        .Value("Sniper", WeaponCategory::Sniper)
        .Value("Rocket", WeaponCategory::Rocket)
        .Value("Riffle", WeaponCategory::Riffle)
        .Value("Gun", WeaponCategory::Gun);
}
