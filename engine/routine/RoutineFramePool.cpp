#include "engine/routine/RoutineFramePool.h"

#include <array>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define LONGSHOT_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define LONGSHOT_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define LONGSHOT_POISON(address, size) ((void)(address), (void)(size))
#define LONGSHOT_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace Engine
{
namespace
{
constexpr std::size_t SmallestClass = 64;
constexpr std::size_t ClassCount = 7; // 64 .. 4096
constexpr std::size_t ChunkBytes = 16 * 1024;

struct FreeBlock
{
    FreeBlock* next;
};

struct Pool
{
    std::array<FreeBlock*, ClassCount> free{};
    // Chunks are never returned: they stay reachable here, and a frame pool
    // that shrinks would only allocate again at the next peak.
    std::vector<void*> chunks;
    std::uint64_t oversized = 0;
};

// Never destroyed: frames may still be returned by objects torn down at exit.
Pool& ThePool()
{
    static Pool* pool = new Pool;
    return *pool;
}

std::size_t ClassOf(std::size_t size)
{
    std::size_t index = 0;
    for (std::size_t blockSize = SmallestClass; blockSize < size; blockSize <<= 1)
        ++index;
    return index;
}

std::size_t BlockSize(std::size_t classIndex)
{
    return SmallestClass << classIndex;
}

void Refill(Pool& pool, std::size_t classIndex)
{
    const std::size_t blockSize = BlockSize(classIndex);
    const std::size_t blocks = ChunkBytes >= blockSize * 4 ? ChunkBytes / blockSize : 4;
    auto* chunk = static_cast<unsigned char*>(::operator new(blockSize* blocks));
    pool.chunks.push_back(chunk);
    for (std::size_t i = blocks; i-- > 0;)
    {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
        block->next = pool.free[classIndex];
        pool.free[classIndex] = block;
        LONGSHOT_POISON(block, blockSize);
    }
}
} // namespace

void* RoutineFramePool::Allocate(std::size_t size)
{
    Pool& pool = ThePool();
    if (size > LargestClass)
    {
        ++pool.oversized;
        return ::operator new(size);
    }
    const std::size_t classIndex = ClassOf(size);
    if (!pool.free[classIndex])
        Refill(pool, classIndex);
    FreeBlock* block = pool.free[classIndex];
    LONGSHOT_UNPOISON(block, BlockSize(classIndex));
    pool.free[classIndex] = block->next;
    return block;
}

void RoutineFramePool::Deallocate(void* frame, std::size_t size) noexcept
{
    if (!frame)
        return;
    if (size > LargestClass)
    {
        ::operator delete(frame);
        return;
    }
    Pool& pool = ThePool();
    const std::size_t classIndex = ClassOf(size);
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = pool.free[classIndex];
    pool.free[classIndex] = block;
    LONGSHOT_POISON(block, BlockSize(classIndex));
}

std::uint64_t RoutineFramePool::OversizedAllocations()
{
    return ThePool().oversized;
}
} // namespace Engine
