/*
 * Hands out blocks from per-class free lists and refills an empty list by carving up a new chunk.
 * Allocate pops the head of a list and Free pushes onto it, finding the class by masking the
 * block's address down to its chunk header. That mask works only while chunks are a power of two
 * in size and aligned to that size.
 */
#include "engine/core/BlockPool.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <bit>
#include <new>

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
// Room for the chunk's class at its start; keeps the blocks after it aligned.
constexpr std::size_t HeaderBytes = 64;

struct ChunkHeader
{
    std::size_t classIndex;
};
} // namespace

BlockPool::BlockPool(std::size_t smallestBlock, std::size_t largestBlock, std::size_t chunkBytes)
{
    // A free block stores its list link in its own memory, so no class may be smaller than
    // FreeBlock.
    const std::size_t smallest = std::bit_ceil(std::max({smallestBlock, sizeof(FreeBlock), std::size_t{16}}));
    std::size_t largest = std::bit_ceil(std::max(largestBlock, smallest));
    // Sizes 16 to 256 have 4 and 8 trailing zero bits, giving 8 - 4 + 1 = 5 classes.
    const std::size_t classes =
        static_cast<std::size_t>(std::countr_zero(largest) - std::countr_zero(smallest)) + 1;
    _smallest = smallest;
    _classCount = std::min(classes, MaxClasses);
    // Taken again because the cap at MaxClasses may have lowered it.
    largest = LargestBlock();
    _chunkBytes = std::bit_ceil(std::max(chunkBytes, HeaderBytes + largest));
    if (smallest != smallestBlock || largest != largestBlock || _chunkBytes != chunkBytes)
        Log::Warning(
            "BlockPool: asked for blocks of {} to {} bytes in chunks of {}; uses {} to {} in chunks of {}",
            smallestBlock, largestBlock, chunkBytes, smallest, largest, _chunkBytes);
}

BlockPool::~BlockPool()
{
    for (std::uintptr_t chunk : _chunks)
    {
        LONGSHOT_UNPOISON(reinterpret_cast<void*>(chunk), _chunkBytes);
        ::operator delete (reinterpret_cast<void*>(chunk), std::align_val_t{_chunkBytes});
    }
}

std::size_t BlockPool::ClassOf(std::size_t size) const
{
    // With a smallest block of 16, size 40 steps through 16 and 32 to 64, index 2; size 0 stays in
    // class 0.
    std::size_t index = 0;
    for (std::size_t blockSize = _smallest; blockSize < size; blockSize <<= 1)
        ++index;
    return index;
}

void* BlockPool::Allocate(std::size_t size)
{
    if (size > LargestBlock())
    {
        Log::Error("BlockPool: a block of {} bytes is above the largest class ({})", size, LargestBlock());
        return nullptr;
    }
    const std::size_t classIndex = ClassOf(size);
    if (!_free[classIndex])
        Refill(classIndex);
    FreeBlock* block = _free[classIndex];
    // The link lies inside the poisoned block, so unpoisoning must come before reading next.
    LONGSHOT_UNPOISON(block, BlockSize(classIndex));
    _free[classIndex] = block->next;
    return block;
}

bool BlockPool::Free(void* block) noexcept
{
    if (!block)
        return false;
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t chunk = address & ~static_cast<std::uintptr_t>(_chunkBytes - 1);
    // The header may be read only once the chunk is known to be ours; for a foreign pointer that
    // address could be anything.
    if (!std::binary_search(_chunks.begin(), _chunks.end(), chunk))
        return false;
    Push(static_cast<FreeBlock*>(block), reinterpret_cast<const ChunkHeader*>(chunk)->classIndex);
    return true;
}

void BlockPool::Refill(std::size_t classIndex)
{
    auto* chunk = static_cast<unsigned char*>(::operator new (_chunkBytes, std::align_val_t{_chunkBytes}));
    reinterpret_cast<ChunkHeader*>(chunk)->classIndex = classIndex;
    const auto address = reinterpret_cast<std::uintptr_t>(chunk);
    _chunks.insert(std::upper_bound(_chunks.begin(), _chunks.end(), address), address);
    const std::size_t blockSize = BlockSize(classIndex);
    const std::size_t blocks = (_chunkBytes - HeaderBytes) / blockSize;
    // Pushed from last to first, so the lowest address ends up at the head and is handed out
    // first.
    for (std::size_t i = blocks; i-- > 0;)
        Push(reinterpret_cast<FreeBlock*>(chunk + HeaderBytes + i * blockSize), classIndex);
}

void BlockPool::Push(FreeBlock* block, std::size_t classIndex) noexcept
{
    block->next = _free[classIndex];
    _free[classIndex] = block;
    // Poisoned last, since the link above is written into the same memory.
    LONGSHOT_POISON(block, BlockSize(classIndex));
}
} // namespace Engine
