// Input sampling and UI ray casts: the per-frame cost of the pointer path and
// whether it touches the heap.
#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

namespace
{
// A HUD-sized screen: 3 canvases, 60 widgets with texts and buttons.
struct Hud
{
    // Members are initialised in declaration order, so the engine is ready when the constructor
    // asks it for the Input system. Keep it first.
    Engine::Engine engine{3};
    Engine::Input& input;
    Engine::ScriptedPointer pointer;
    Engine::EventSystem* events = nullptr;

    Hud() : input(engine.AddSystem<Engine::Input>(Engine::FramePhase::Input))
    {
        input.SetSource(&pointer);
        Engine::UiSystem::Of(engine).screenSize = {1080, 1920};
        events = engine.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
        for (int c = 0; c < 3; ++c)
        {
            Engine::SceneObject& canvas = engine.CreateObject("Canvas");
            canvas.AddComponent<Engine::RectTransform>();
            // The canvases get the orders 0, 10 and 20, so no two of them tie.
            canvas.AddComponent<Engine::Canvas>()->sortingOrder = c * 10;
            for (int i = 0; i < 20; ++i)
            {
                Engine::SceneObject& w = engine.CreateObject("Widget");
                w.GetTransform().SetParent(&canvas.GetTransform(), false);
                auto* r = w.AddComponent<Engine::RectTransform>();
                // Both anchors share one point. Within a canvas x runs from 0 to 0.95 in steps of
                // 0.05, and the three rows sit at y 0.1, 0.4 and 0.7.
                r->anchorMin =
                    r->anchorMax = {0.05f * static_cast<float>(i), 0.3f * static_cast<float>(c) + 0.1f};
                r->sizeDelta = {120, 120};
                w.AddComponent<Engine::Image>();
                w.AddComponent<Engine::Button>();
                Engine::SceneObject& t = engine.CreateObject("Label");
                t.GetTransform().SetParent(&w.GetTransform(), false);
                t.AddComponent<Engine::RectTransform>()->Stretch();
                t.AddComponent<Engine::Text>()->text = "Go";
            }
        }
    }
};

// A drag across the screen, replayed forever: down, 30 moves, up.
void BM_PointerFrame(benchmark::State& state)
{
    Hud hud;
    // Two seconds of frames run first, so that work done once at start-up stays out of the count.
    for (int i = 0; i < 120; ++i)
        hud.engine.Step(1.0f / 60.0f);
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        // The gesture is queued again before the scope opens: its allocations are not counted,
        // though its time is still part of the iteration.
        if (hud.pointer.Done())
            hud.pointer.Press({100, 400}).DragTo({900, 1500}, 30).Release();
        // A new scope for each iteration limits the count to the engine step.
        Bench::AllocationScope scope;
        hud.engine.Step(1.0f / 60.0f);
        allocations += scope.Count();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_PointerFrame);

void BM_UiRaycast(benchmark::State& state)
{
    Hud hud;
    hud.engine.Step(1.0f / 60.0f);
    std::vector<Engine::UiRaycastResult> hits;
    // The list is reused by every cast and starts with room for 64 hits, so its first growth is
    // not charged to the ray cast.
    hits.reserve(64);
    std::uint64_t allocations = 0;
    std::int64_t casts = 0;
    for (auto _ : state)
    {
        Bench::AllocationScope scope;
        // x sweeps from 300 to 699 and wraps, so successive casts do not repeat one point.
        hud.events->RaycastAll({300.0f + static_cast<float>(casts % 400), 600.0f}, hits);
        allocations += scope.Count();
        ++casts;
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["allocs_per_cast"] = static_cast<double>(allocations) / static_cast<double>(casts);
}
BENCHMARK(BM_UiRaycast);
} // namespace

BENCHMARK_MAIN();
