#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <benchmark/benchmark.h>

namespace
{
struct Spinner : Engine::Component
{
    void Update() override { GetTransform().Rotate({0.0f, 1.0f, 0.0f}); }
};

void ReportAllocations(benchmark::State& state, const Bench::AllocationScope& allocations)
{
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations.Count()) /
                                                       static_cast<double>(state.iterations()));
}

// A whole engine frame over N updating objects, each a child of a shared
// root so that world values go through the parent chain.
void BM_SteadyFrame(benchmark::State& state)
{
    Engine::Engine engine;
    auto& root = engine.CreateObject("Root");
    for (int i = 0; i < state.range(0); ++i)
        engine.CreateObject("Spinner", &root.GetTransform()).AddComponent<Spinner>();
    engine.Step(1.0f / 60.0f); // Start everything
    Bench::AllocationScope allocations;
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
    ReportAllocations(state, allocations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SteadyFrame)->Arg(100)->Arg(1000)->Arg(10000);

// A frame beside a pool of objects that were never activated (hidden
// screens, spare projectiles): they must cost the frame nothing.
void BM_FrameBesideInactivePool(benchmark::State& state)
{
    Engine::Engine engine;
    auto& pool = engine.CreateObject("Pool");
    pool.SetActive(false);
    for (int i = 0; i < state.range(0); ++i)
        engine.CreateObject("Spare", &pool.GetTransform()).AddComponent<Spinner>();
    engine.CreateObject("Live").AddComponent<Spinner>();
    engine.Step(1.0f / 60.0f);
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameBesideInactivePool)->Arg(0)->Arg(10000);

// Reading a world position after the parent moved: the cost of a dirty chain.
void BM_WorldPositionAfterParentMove(benchmark::State& state)
{
    Engine::Engine engine;
    Engine::Transform* leaf = &engine.CreateObject("Root").GetTransform();
    Engine::Transform& root = *leaf;
    for (int i = 0; i < state.range(0); ++i)
    {
        leaf = &engine.CreateObject("Link", leaf).GetTransform();
        leaf->SetLocalPosition({0.0f, 0.0f, 1.0f});
    }
    float x = 0.0f;
    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        root.SetLocalPosition({x += 0.001f, 0.0f, 0.0f});
        benchmark::DoNotOptimize(leaf->GetPosition());
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_WorldPositionAfterParentMove)->Arg(1)->Arg(8)->Arg(32);

// Creating and destroying an object with one component each frame, as a
// short-lived effect without pooling would.
void BM_CreateAndDestroy(benchmark::State& state)
{
    Engine::Engine engine;
    for (auto _ : state)
    {
        auto& object = engine.CreateObject("Short");
        object.AddComponent<Spinner>();
        engine.Destroy(object);
        engine.Scenes().RunDestruction();
    }
}
BENCHMARK(BM_CreateAndDestroy);
} // namespace

BENCHMARK_MAIN();
