/*
 * Checks the memory pool behind Bullet: blocks are aligned to 16 bytes, freed blocks are used
 * again, and Free can tell pool blocks from others. Reuse is judged by the chunk count, which must
 * stay level once the pool has served its peak demand.
 */
#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace
{
using Engine::BulletMemory;

TEST(BulletMemoryTest, FreedBlocksAreReusedWithoutNewChunks)
{
    BulletMemory::Install();
    const std::size_t sizes[] = {1, 24, 48, 100, 300, 1000, BulletMemory::LargestClass};
    for (std::size_t size : sizes)
    {
        SCOPED_TRACE(size);
        std::vector<void*> blocks;
        for (int i = 0; i < 50; ++i)
            blocks.push_back(BulletMemory::Allocate(size));
        for (void* block : blocks)
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << "aligned for any scalar";
        // Taken while all 50 blocks are live, so later rounds of 50 need no more room than this.
        const std::size_t chunks = BulletMemory::ChunkCount();
        for (void* block : blocks)
            BulletMemory::Free(block);
        for (int round = 0; round < 3; ++round)
        {
            for (void*& block : blocks)
                block = BulletMemory::Allocate(size);
            for (void* block : blocks)
                BulletMemory::Free(block);
        }
        EXPECT_EQ(BulletMemory::ChunkCount(), chunks);
    }
}

TEST(BulletMemoryTest, LargeBlocksAndBlocksFromBeforeInstallGoBackWhereTheyCameFrom)
{
    // Under the sanitizer a block handed to the wrong release is reported.
    void* large = BulletMemory::Allocate(BulletMemory::LargestClass + 1);
    // Stands for memory obtained before the pool was installed; Free must hand it back to the C
    // heap.
    void* older = std::malloc(64);
    BulletMemory::Free(large);
    BulletMemory::Free(older);
    // Freeing null is allowed and does nothing.
    BulletMemory::Free(nullptr);

    // The library's own aligned calls go through the pool once installed.
    BulletMemory::Install();
    void* aligned = btAlignedAlloc(200, 16);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 16, 0u);
    btAlignedFree(aligned);
}
} // namespace
