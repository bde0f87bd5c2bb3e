#pragma once

namespace Engine
{
template <typename E> struct EnumBuilder;

// What a query along a path does with a distance or time beyond its ends.
enum class EndOfPathInstruction
{
    Loop,    // wraps round to the start
    Reverse, // bounces back and forth between the ends
    Stop,    // stays at the nearer end
};

// Content writes the instruction by name.
void Describe(EnumBuilder<EndOfPathInstruction>& type);
} // namespace Engine
