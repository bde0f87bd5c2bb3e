#pragma once

namespace Engine
{
template <typename E> struct EnumBuilder;
}

// The side of a car seat, passed to the get-in and get-out animations as the
// animator's seat side.
enum class Direction
{
    Left = 0,
    Right = 1,
    Up = 2,
    Down = 3,
};

// Content writes the side by name ("Left").
void Describe(Engine::EnumBuilder<Direction>& type);
