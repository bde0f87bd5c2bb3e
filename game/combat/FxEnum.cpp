/*
 * Binds each effect value to the text name by which the engine's type registry knows it.
 */
#include "game/combat/FxEnum.h"

#include "engine/content/TypeRegistry.h"

void Describe(Engine::EnumBuilder<FxEnum>& type)
{
    // The strings are typed by hand, not derived from the enumerators, so a new effect needs its
    // own entry here.
    type.Name("FxEnum")
        .Value("None", FxEnum::None)
        .Value("SniperShoot", FxEnum::SniperShoot)
        .Value("RocketLaunch", FxEnum::RocketLaunch)
        .Value("RocketExplosion", FxEnum::RocketExplosion)
        .Value("BloodExplosion", FxEnum::BloodExplosion)
        .Value("HeadShot", FxEnum::HeadShot)
        .Value("BarrelExplosion", FxEnum::BarrelExplosion)
        .Value("StoneShoot", FxEnum::StoneShoot)
        .Value("WoodShoot", FxEnum::WoodShoot)
        .Value("AWMLaunch", FxEnum::AWMLaunch)
        .Value("EnemyShoot", FxEnum::EnemyShoot)
        .Value("MetalShoot", FxEnum::MetalShoot);
}
