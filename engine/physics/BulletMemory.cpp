#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <array>
#include <cstdlib>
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
constexpr std::size_t SmallestClass = 32;
constexpr std::size_t ClassCount = 7; // 32 .. 2048
// Chunks are aligned to their size, so a block finds its chunk by masking.
constexpr std::size_t ChunkBytes = 64 * 1024;
constexpr std::size_t HeaderBytes = 64;

struct FreeBlock
{
    FreeBlock* next;
};

struct ChunkHeader
{
    std::size_t classIndex;
};

struct Pool
{
    std::array<FreeBlock*, ClassCount> free{};
    std::vector<std::uintptr_t> chunks; // sorted
    std::vector<std::uintptr_t> large;  // blocks above the largest class, sorted
    bool installed = false;
};

// Never destroyed: the library frees its last objects during exit.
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

void InsertSorted(std::vector<std::uintptr_t>& list, std::uintptr_t value)
{
    list.insert(std::upper_bound(list.begin(), list.end(), value), value);
}

bool EraseSorted(std::vector<std::uintptr_t>& list, std::uintptr_t value)
{
    auto it = std::lower_bound(list.begin(), list.end(), value);
    if (it == list.end() || *it != value)
        return false;
    list.erase(it);
    return true;
}

void Refill(Pool& pool, std::size_t classIndex)
{
    auto* chunk = static_cast<unsigned char*>(::operator new (ChunkBytes, std::align_val_t{ChunkBytes}));
    reinterpret_cast<ChunkHeader*>(chunk)->classIndex = classIndex;
    InsertSorted(pool.chunks, reinterpret_cast<std::uintptr_t>(chunk));
    const std::size_t blockSize = BlockSize(classIndex);
    const std::size_t blocks = (ChunkBytes - HeaderBytes) / blockSize;
    for (std::size_t i = blocks; i-- > 0;)
    {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + HeaderBytes + i * blockSize);
        block->next = pool.free[classIndex];
        pool.free[classIndex] = block;
        LONGSHOT_POISON(block, blockSize);
    }
}

void* AllocateForBullet(std::size_t size)
{
    return BulletMemory::Allocate(size);
}

void FreeForBullet(void* block)
{
    BulletMemory::Free(block);
}
} // namespace

void BulletMemory::Install()
{
    Pool& pool = ThePool();
    if (pool.installed)
        return;
    pool.installed = true;
    btAlignedAllocSetCustom(&AllocateForBullet, &FreeForBullet);
}

void* BulletMemory::Allocate(std::size_t size)
{
    Pool& pool = ThePool();
    if (size > LargestClass)
    {
        void* block = ::operator new(size);
        InsertSorted(pool.large, reinterpret_cast<std::uintptr_t>(block));
        return block;
    }
    const std::size_t classIndex = ClassOf(size);
    if (!pool.free[classIndex])
        Refill(pool, classIndex);
    FreeBlock* block = pool.free[classIndex];
    LONGSHOT_UNPOISON(block, BlockSize(classIndex));
    pool.free[classIndex] = block->next;
    return block;
}

void BulletMemory::Free(void* block) noexcept
{
    if (!block)
        return;
    Pool& pool = ThePool();
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t chunk = address & ~static_cast<std::uintptr_t>(ChunkBytes - 1);
    if (std::binary_search(pool.chunks.begin(), pool.chunks.end(), chunk))
    {
        const std::size_t classIndex = reinterpret_cast<const ChunkHeader*>(chunk)->classIndex;
        auto* free = static_cast<FreeBlock*>(block);
        free->next = pool.free[classIndex];
        pool.free[classIndex] = free;
        LONGSHOT_POISON(free, BlockSize(classIndex));
        return;
    }
    if (EraseSorted(pool.large, address))
    {
        ::operator delete(block);
        return;
    }
    // Made by the library's own allocator (malloc) before Install.
    std::free(block);
}

std::size_t BulletMemory::ChunkCount()
{
    return ThePool().chunks.size();
}
} // namespace Engine
