#pragma once

#include <cstdint>

namespace Engine
{
template <typename E> struct EnumBuilder;
}

// The pooled particle effects, by name. The value indexes the effect
// settings' list, so values are fixed; None means "no effect" everywhere.
enum class FxEnum : std::int32_t
{
    None = 0,
    SniperShoot = 1,
    RocketLaunch = 2,
    RocketExplosion = 3,
    BloodExplosion = 4,
    HeadShot = 5,
    BarrelExplosion = 6,
    StoneShoot = 7,
    WoodShoot = 8,
    AWMLaunch = 9,
    EnemyShoot = 10,
    // Sparks off metal scenery (vehicles, containers, posts).
    MetalShoot = 11,
};

// Content and pool keys use the value names ("SniperShoot").
void Describe(Engine::EnumBuilder<FxEnum>& type);
