#include "engine/routine/RoutineFramePool.h"

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"

#include <new>

namespace Engine
{
namespace
{
struct Pool
{
    BlockPool frames{64, RoutineFramePool::LargestClass, 16 * 1024};
    std::uint64_t oversized = 0;
};

// Never destroyed: frames may still be returned by objects torn down at exit.
Pool& ThePool()
{
    static Pool* pool = new Pool;
    return *pool;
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
    return pool.frames.Allocate(size);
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
    // A frame from elsewhere is kept rather than put on a list it never belonged to.
    if (!ThePool().frames.Free(frame))
        Log::Error("RoutineFramePool: a frame of {} bytes that the pool never gave out", size);
}

std::uint64_t RoutineFramePool::OversizedAllocations()
{
    return ThePool().oversized;
}
} // namespace Engine
