#pragma once

namespace Engine
{
template <typename E> struct EnumBuilder;
}

// Why a level was lost; the lose screen names it and the lose camera turns to it.
enum class LoseCause
{
    Killed = 0,
    CitizenDead = 1,
    SuitcaseEscaped = 2,
};

void Describe(Engine::EnumBuilder<LoseCause>& type);
