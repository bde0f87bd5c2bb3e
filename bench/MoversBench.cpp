/*
 * Times engine steps for scenes filled with path followers, or with rotating objects and a turning
 * sky. Each case builds its scene once, in the size given by the benchmark argument, and runs ten
 * unmeasured steps. Only then does it open the AllocationScope, so neither construction nor the
 * first frames count towards the allocations per frame.
 */
#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/path/PathCreator.h"
#include "engine/render/SkyBox.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/bots/PathFollower.h"
#include "game/bots/Rotator.h"
#include "game/bots/SkyBoxRotate.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{
constexpr float Dt = 1.0f / 60.0f;

// Call after the timed loop, when the iteration count is final. The scope is taken by reference
// because it is still counting.
void ReportAllocations(benchmark::State& state, const Bench::AllocationScope& allocations)
{
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.Count()) /
                                                        static_cast<double>(state.iterations()));
}

// Followers driving round a closed loop of 40 m (cars and patrols of a busy
// level), each with its own path and target, so none ever finishes.
void BM_PathFollowersFrame(benchmark::State& state)
{
    Engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
    {
        Engine::SceneObject& route = engine.CreateObject("Route");
        auto* path = route.AddComponent<Engine::PathCreator>();
        path->SetAnchors({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
        Engine::SceneObject& car = engine.CreateObject("Car");
        auto* follower = car.AddComponent<Entities::PathFollower>();
        follower->isEnabled = true;
        follower->path = path;
        follower->target = &car;
        follower->startDelay = 0.0f;
        follower->endOfPathInstruction = Engine::EndOfPathInstruction::Loop;
        // Comes after the path, target, delay and end instruction are set, so the move starts with
        // all of them in place.
        follower->StartMove();
    }
    for (int i = 0; i < 10; ++i)
        engine.Step(Dt); // settle: first frames and routine slots

    Bench::AllocationScope allocations;
    for (auto _ : state)
        engine.Step(Dt);
    ReportAllocations(state, allocations);
    // Makes the item rate follower updates per second: 100 frames with 200 followers are 20,000
    // items.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PathFollowersFrame)->Arg(16)->Arg(200);

// Spinning scenery and the turning sky.
void BM_AmbientFrame(benchmark::State& state)
{
    Engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
    {
        Engine::SceneObject& fan = engine.CreateObject("Fan");
        auto* rotator = fan.AddComponent<Gameplay::Rotator>();
        rotator->rotateDirection = {0, 90, 0};
        rotator->target = &fan;
    }
    // One sky and one turner whatever the argument, so their fixed cost weighs more in the case of
    // 16 than of 200.
    engine.CreateObject("Sky").AddComponent<Engine::SkyBox>();
    engine.CreateObject("SkyTurner").AddComponent<Gameplay::SkyBoxRotate>();
    for (int i = 0; i < 10; ++i)
        engine.Step(Dt);

    Bench::AllocationScope allocations;
    for (auto _ : state)
        engine.Step(Dt);
    ReportAllocations(state, allocations);
    // Counts the fans only; the sky objects are part of the time but not of the items.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AmbientFrame)->Arg(16)->Arg(200);
} // namespace

BENCHMARK_MAIN();
