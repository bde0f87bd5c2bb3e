#pragma once

#include <benchmark/benchmark.h>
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

// Plays `warmUpFrames` frames so every pool reaches its peak, then times one
// frame per benchmark iteration and reports heap allocations per frame.
template <typename PlayFrame>
void MeasureSteadyFrames(benchmark::State& state, int warmUpFrames, PlayFrame&& playFrame)
{
    for (int i = 0; i < warmUpFrames; ++i)
        playFrame();
    AllocationScope allocations;
    for (auto _ : state)
        playFrame();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.Count()) /
                                                        static_cast<double>(state.iterations()));
}
} // namespace Bench
