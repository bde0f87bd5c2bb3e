/*
 * Measures one get and one return on a pool that already holds 32 entries under a single key. Each
 * pass hands back what it took, so the pool enters every pass equally full.
 */
#include "bench/support/AllocationCounter.h"
#include "game/common/PoolSystem.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{
class Shell : public Engine::Component
{
};

class ShellPool : public Helpers::PoolSystem<Shell>
{
};

// A weapon's steady fire: take a projectile from the pool, hand one back.
void PoolGetAndReturn(benchmark::State& state)
{
    ShellPool pool;
    std::vector<std::unique_ptr<Shell>> shells;
    for (int i = 0; i < 32; ++i)
    {
        shells.push_back(std::make_unique<Shell>());
        pool.ReturnInstanceToPool("Bullet", shells.back().get());
    }

    // Opened after the fill, so only allocations made from here on are divided by the iteration
    // count.
    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        Shell* shell = pool.GetIntanceFromPool("Bullet");
        benchmark::DoNotOptimize(shell);
        pool.ReturnInstanceToPool("Bullet", shell);
    }
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations.Count()) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(PoolGetAndReturn);
} // namespace

BENCHMARK_MAIN();
