#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine
{
// Memory for many small objects that come and go every frame: size-classed
// free lists (each class twice the one before) carved from chunks that are
// kept until the pool goes. A freed block goes back to its class's list, so
// once a game has reached its peak it takes nothing more from the heap.
// Chunks are aligned to their size and start with their class, so a block
// needs no size to be freed. Not thread-safe.
class BlockPool
{
public:
    static constexpr std::size_t MaxClasses = 16;

    // Block sizes and the chunk size are rounded up to powers of two; a chunk
    // holds at least one of the largest blocks.
    BlockPool(std::size_t smallestBlock, std::size_t largestBlock, std::size_t chunkBytes);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block of at least `size` bytes, aligned for any scalar; null (logged)
    // above LargestBlock().
    void* Allocate(std::size_t size);
    // Takes back a block this pool gave out; any other pointer is left alone
    // and answers false.
    bool Free(void* block) noexcept;

    std::size_t LargestBlock() const { return _smallest << (_classCount - 1); }
    // Chunks taken from the heap so far.
    std::size_t ChunkCount() const { return _chunks.size(); }

private:
    struct FreeBlock
    {
        FreeBlock* next;
    };

    std::size_t ClassOf(std::size_t size) const;
    std::size_t BlockSize(std::size_t classIndex) const { return _smallest << classIndex; }
    void Refill(std::size_t classIndex);
    void Push(FreeBlock* block, std::size_t classIndex) noexcept;

    std::size_t _smallest = 0;
    std::size_t _classCount = 0;
    std::size_t _chunkBytes = 0;
    std::array<FreeBlock*, MaxClasses> _free{};
    std::vector<std::uintptr_t> _chunks; // sorted, for telling our blocks from others
};
} // namespace Engine
