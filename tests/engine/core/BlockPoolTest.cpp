/*
 * These tests drive the block pool through allocation, reuse, refusal and layout rounding. Sizes
 * are grouped into classes, and chunks are taken only when blocks are needed.
 */
#include "engine/core/BlockPool.h"

#include "engine/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace
{
using Engine::BlockPool;

TEST(BlockPoolTest, EverySizeGetsAWholeAlignedBlockAndFreedBlocksComeBackFirst)
{
    BlockPool pool(32, 2048, 64 * 1024);
    // Class edges: a size equal to a class fits it, one byte more takes the next.
    const std::size_t sizes[] = {0, 1, 32, 33, 64, 65, 1000, 1024, 1025, 2048};
    for (std::size_t size : sizes)
    {
        SCOPED_TRACE(size);
        std::vector<void*> blocks;
        std::set<void*> distinct;
        for (int i = 0; i < 40; ++i)
        {
            // Blocks of the 2048 class take 40 * 2048 = 81920 bytes, more than one 65536-byte
            // chunk, so this loop also covers growth.
            void* block = pool.Allocate(size);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
            // Under the sanitizer, writing past what the class gives is reported.
            std::memset(block, 0xAB, size);
            blocks.push_back(block);
            distinct.insert(block);
        }
        EXPECT_EQ(distinct.size(), blocks.size());
        const std::size_t chunks = pool.ChunkCount();
        for (void* block : blocks)
            EXPECT_TRUE(pool.Free(block));
        // With all 40 blocks freed, 40 new requests must be met from them, leaving the chunk count
        // as it was.
        for (int i = 0; i < 40; ++i)
            EXPECT_TRUE(distinct.count(pool.Allocate(size))) << "a freed block is reused";
        EXPECT_EQ(pool.ChunkCount(), chunks);
    }
}

TEST(BlockPoolTest, LeavesPointersItNeverGaveOutAlone)
{
    BlockPool pool(64, 4096, 16 * 1024);
    void* own = pool.Allocate(100);
    void* other = std::malloc(100);
    // Free must return false without touching a foreign pointer, since std::free still has to
    // release it below.
    EXPECT_FALSE(pool.Free(other));
    EXPECT_FALSE(pool.Free(nullptr));
    EXPECT_TRUE(pool.Free(own));
    std::free(other);
}

TEST(BlockPoolTest, RefusesBlocksAboveTheLargestClass)
{
    Engine::LogCapture log;
    BlockPool pool(64, 4096, 16 * 1024);
    EXPECT_EQ(pool.Allocate(4097), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "4097 bytes"));
    EXPECT_EQ(pool.ChunkCount(), 0u);
}

TEST(BlockPoolTest, RoundsAnUnevenLayoutUpAndSaysSo)
{
    Engine::LogCapture log;
    // A chunk too small for the largest block grows to hold one.
    BlockPool pool(24, 3000, 1000);
    // The smallest block rounds from 24 up to 32 and the largest from 3000 up to 4096.
    EXPECT_EQ(pool.LargestBlock(), 4096u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "uses 32 to 4096"));
    void* block = pool.Allocate(3000);
    ASSERT_NE(block, nullptr);
    // A request for 3000 bytes gets the whole 4096-byte block, so writing all of it must be valid.
    std::memset(block, 0, 4096);
    EXPECT_TRUE(pool.Free(block));
}
} // namespace
