#pragma once

namespace Engine
{
template <typename E> struct EnumBuilder;
}

// The kinds of bot a level holds. Enemy, Suitcase and Boss count as enemies;
// a Citizen must survive the level.
enum class BotType
{
    Enemy = 0,
    Citizen = 1,
    Suitcase = 2,
    Boss = 3,
};

// Content writes the kind by name ("Boss").
void Describe(Engine::EnumBuilder<BotType>& type);
