#pragma once

namespace Engine
{
template <typename E> struct EnumBuilder;
}

// Where one level is: spawned and waiting for the first touch, being played,
// or decided. Win and Lose are final for the scene load.
enum class GameState
{
    Initial = 0,
    InGame = 1,
    Lose = 2,
    Win = 3,
};

void Describe(Engine::EnumBuilder<GameState>& type);
