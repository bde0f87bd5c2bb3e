#pragma once

namespace Engine
{
template <typename E> struct EnumBuilder;
}

// Which animation set a bot plays; the value is written to the animator's
// "AnimationsIndex", so the numbers are fixed.
enum class AnimationType
{
    Simple = 0,
    WithWeapon = 1,
    Suitcase = 2,
    Scared = 3,
};

// Content writes the set by name ("WithWeapon").
void Describe(Engine::EnumBuilder<AnimationType>& type);
