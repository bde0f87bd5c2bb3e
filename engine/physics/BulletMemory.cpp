/*
 * Serves the physics library's allocations from a block pool up to LargestClass and from the heap
 * above it. Free receives only a pointer, so it asks the pool first, then searches the list of
 * large blocks, and passes whatever is left to std::free. All of this state sits in one shared
 * pool without locking.
 */
#include "engine/physics/BulletMemory.h"

#include "engine/core/BlockPool.h"

#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace Engine
{
namespace
{
struct Pool
{
    BlockPool blocks{32, BulletMemory::LargestClass, 64 * 1024};
    std::vector<std::uintptr_t> large; // blocks above the largest class, sorted
    bool installed = false;
};

// Never destroyed: the library frees its last objects during exit.
Pool& ThePool()
{
    static Pool* pool = new Pool;
    return *pool;
}

// Keeps the order that the binary search in EraseSorted relies on.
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
        // Remembered by address, since Free has no size to tell it that this block needs operator
        // delete.
        InsertSorted(pool.large, reinterpret_cast<std::uintptr_t>(block));
        return block;
    }
    return pool.blocks.Allocate(size);
}

void BulletMemory::Free(void* block) noexcept
{
    if (!block)
        return;
    Pool& pool = ThePool();
    // A true result means the block was the pool's and has been taken back.
    if (pool.blocks.Free(block))
        return;
    if (EraseSorted(pool.large, reinterpret_cast<std::uintptr_t>(block)))
    {
        ::operator delete(block);
        return;
    }
    // Made by the library's own allocator (malloc) before Install.
    std::free(block);
}

std::size_t BulletMemory::ChunkCount()
{
    return ThePool().blocks.ChunkCount();
}
} // namespace Engine
