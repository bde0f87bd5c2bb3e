#pragma once

namespace Engine
{
// What a query along a path does with a distance or time beyond its ends.
enum class EndOfPathInstruction
{
    Loop,    // wraps round to the start
    Reverse, // bounces back and forth between the ends
    Stop,    // stays at the nearer end
};
} // namespace Engine
