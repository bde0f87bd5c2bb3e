#pragma once

#include <cstdint>

// Heap allocations made by this process, counted by a replaced operator new.
// Benchmarks read it before and after their timed loop to report allocations
// per iteration.
namespace Bench
{
std::uint64_t AllocationCount();

// Allocations made while the object is alive.
class AllocationScope
{
public:
    AllocationScope();
    std::uint64_t Count() const;

private:
    std::uint64_t _start;
};
} // namespace Bench
