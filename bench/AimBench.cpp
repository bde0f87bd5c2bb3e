// A frame of aiming: the pointer drags, the input handler samples it and the
// rotation controller turns the view pivot and the body's IK target. Reports
// time per frame and heap allocations per frame (the budget is zero).
#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/Character.h"
#include "game/combat/InputHandler.h"
#include "game/combat/RotateController.h"
#include "game/progression/ProgressStore.h"

#include <benchmark/benchmark.h>

namespace
{
void AimFrame(benchmark::State& state)
{
    Engine::Engine engine{1};
    engine.AddSystem<Controls::ProgressStore>(Engine::FramePhase::Input);
    Engine::Input& input = engine.AddSystem<Engine::Input>(Engine::FramePhase::Input);
    engine.CreateObject("Input").AddComponent<Controls::InputHandler>()->Toggle(true);

    Engine::SceneObject& player = engine.CreateObject("Player");
    Engine::SceneObject& pivot = engine.CreateObject("Pivot", &player.GetTransform());
    Engine::SceneObject& body = engine.CreateObject("Body", &player.GetTransform());
    body.SetActive(false);
    Engine::SceneObject& ik = engine.CreateObject("IK", &body.GetTransform());
    auto* character = body.AddComponent<Entities::Character>();
    character->targetIK = &ik;
    body.SetActive(true);
    auto* rotate = player.AddComponent<Controls::RotateController>();
    rotate->target = &pivot;
    rotate->Initialize(*character);
    rotate->UpdateLimits({-60, 60}, {-5, 35});
    rotate->Toggle(true);

    Engine::InputEvent press;
    press.kind = Engine::InputEvent::Kind::PointerDown;
    press.position = {400, 300};
    input.Push(press);
    for (int i = 0; i < 120; ++i) // warm up pools and the update list
        engine.Step(1.0f / 60.0f);

    float x = 400.0f;
    float step = 20.0f;
    Engine::InputEvent move;
    move.kind = Engine::InputEvent::Kind::PointerMove;
    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        // Sweep back and forth so the view stays inside the window.
        if (x > 800.0f || x < 0.0f)
            step = -step;
        x += step;
        move.position = {x, 300.0f};
        input.Push(move);
        engine.Step(1.0f / 60.0f);
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.Count()) /
                                                        static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(pivot.GetTransform().GetLocalRotation());
}
BENCHMARK(AimFrame);
} // namespace

BENCHMARK_MAIN();
