#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine
{
// Memory for the physics library's own objects (shapes, collision objects,
// broadphase nodes and proxies). Small blocks come from size-classed free
// lists carved from chunks that are never returned: the broadphase frees and
// makes tree nodes whenever a resting collider moves, and a steady game must
// not go to the heap for that. Main thread only, like the physics world.
class BulletMemory
{
public:
    // Routes the library's allocations here, before the first world makes any;
    // later calls do nothing.
    static void Install();

    static void* Allocate(std::size_t size);
    static void Free(void* block) noexcept;

    // Chunks taken from the heap so far, for tests and benchmarks.
    static std::size_t ChunkCount();

    static constexpr std::size_t LargestClass = 2048;
};
} // namespace Engine
