#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{
struct Host : Engine::Component
{
};

Engine::Routine Ticker(int* ticks)
{
    while (true)
    {
        co_await Engine::NextFrame();
        ++*ticks;
    }
}

Engine::Routine OneFrame(int* ticks)
{
    co_await Engine::NextFrame();
    ++*ticks;
}

Engine::Routine Immediate(int* ticks)
{
    ++*ticks;
    co_return;
}

void ReportAllocations(benchmark::State& state, const Bench::AllocationScope& allocations)
{
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations.Count()) /
                                                       static_cast<double>(state.iterations()));
}

// A world of hosts, one per object, as a level's bots and projectiles are.
struct World
{
    explicit World(int hosts)
    {
        for (int i = 0; i < hosts; ++i)
            this->hosts.push_back(engine.CreateObject("Host").AddComponent<Host>());
        engine.time.Advance(1.0f / 60.0f);
    }
    // One routine slot of a frame; the frame count moves on so waits end.
    void Run()
    {
        ++engine.time.frameCount;
        engine.Routines().Run(engine.time);
    }

    Engine::Engine engine;
    std::vector<Host*> hosts;
};

// Cost of resuming one waiting routine: a frame of N routines that each wait
// a frame, divided by N (items/s is resumes per second).
void RoutineResume(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    World world(count);
    int ticks = 0;
    for (Host* host : world.hosts)
        host->StartRoutine(Ticker(&ticks));
    world.Run();

    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        world.Run();
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, allocations);
    state.SetItemsProcessed(state.iterations() * count);
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(RoutineResume)->Arg(1000)->Arg(10000);

// The same without owners, to show what the owner checks cost.
void RoutineResumeOwnerless(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Engine::RoutineScheduler scheduler;
    Engine::Time time;
    time.Advance(1.0f / 60.0f);
    int ticks = 0;
    for (int i = 0; i < count; ++i)
        scheduler.Start(Ticker(&ticks));
    ++time.frameCount;
    scheduler.Run(time);

    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        ++time.frameCount;
        scheduler.Run(time);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, allocations);
    state.SetItemsProcessed(state.iterations() * count);
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(RoutineResumeOwnerless)->Arg(1000);

// Start a routine that waits one frame, then the frame that finishes it:
// frame from the pool, slot, first run, resume, destruction. Batches of N,
// items/s is routines per second.
void RoutineStartAndFinish(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    World world(count);
    int ticks = 0;
    auto batch = [&]
    {
        for (Host* host : world.hosts)
            host->StartRoutine(OneFrame(&ticks));
        world.Run();
    };
    batch(); // the pool and the slot table reach their peak here

    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        batch();
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, allocations);
    state.SetItemsProcessed(state.iterations() * count);
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(RoutineStartAndFinish)->Arg(1000);

// A routine that ends inside StartRoutine without ever waiting.
void RoutineStartImmediateFinish(benchmark::State& state)
{
    World world(1);
    Host* host = world.hosts.front();
    int ticks = 0;
    host->StartRoutine(Immediate(&ticks));

    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        host->StartRoutine(Immediate(&ticks));
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, allocations);
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(RoutineStartImmediateFinish);
} // namespace

BENCHMARK_MAIN();
