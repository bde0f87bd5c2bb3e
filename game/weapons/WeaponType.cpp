/*
 * Registers the text name of each weapon type, which content uses instead of the number.
 */
#include "game/weapons/WeaponType.h"

#include "engine/content/TypeRegistry.h"

void Describe(Engine::EnumBuilder<WeaponType>& type)
{
    // The strings repeat the enumerators letter for letter, including "Riffle_1" to "Riffle_3"
    // beside "Rifle_4", so a name must be written in exactly that spelling.
    type.Name("WeaponType")
        .Value("Sniper_1", WeaponType::Sniper_1)
        .Value("Sniper_2", WeaponType::Sniper_2)
        .Value("Sniper_3", WeaponType::Sniper_3)
        .Value("Rocket_1", WeaponType::Rocket_1)
        .Value("Rocket_2", WeaponType::Rocket_2)
        .Value("Rocket_3", WeaponType::Rocket_3)
        .Value("Riffle_1", WeaponType::Riffle_1)
        .Value("Riffle_2", WeaponType::Riffle_2)
        .Value("Riffle_3", WeaponType::Riffle_3)
        .Value("Gun_1", WeaponType::Gun_1)
        .Value("Sniper_4", WeaponType::Sniper_4)
        .Value("Rifle_4", WeaponType::Rifle_4)
        .Value("Rocket_4", WeaponType::Rocket_4);
}
