#pragma once

#include <cstdint>

// User-space instructions retired by this thread, from the kernel's
// performance counters. On a shared machine the time per frame moves with the
// neighbours' cache use; the instruction count does not, so benchmarks report
// both. Reads 0 where counters are not allowed.
namespace Bench
{
class InstructionCounter
{
public:
    InstructionCounter();
    ~InstructionCounter();
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool Available() const { return _fd >= 0; }
    // Since construction.
    std::uint64_t Count() const;

private:
    int _fd = -1;
};
} // namespace Bench
