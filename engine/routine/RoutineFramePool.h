#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine
{
// Memory for coroutine frames: size-classed free lists carved from larger
// chunks. A freed frame goes back to its class's list, so once a game has
// reached its peak number of live routines it allocates nothing more.
// Main thread only, like the rest of the frame loop.
class RoutineFramePool
{
public:
    static void* Allocate(std::size_t size);
    static void Deallocate(void* frame, std::size_t size) noexcept;

    // Frames too large for the biggest class go to the heap; a count of them
    // helps spot a routine with a huge frame.
    static std::uint64_t OversizedAllocations();

    static constexpr std::size_t LargestClass = 4096;
};
} // namespace Engine
