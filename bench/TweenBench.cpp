// Tween update and creation cost against tweeny, a header-only tweening
// library, in the same run. Both animate plain floats with an out-quad ease
// through a small callback, which is what alpha, fill and counter tweens do.

#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <tweeny/tweeny.h>
#include <vector>

namespace
{
constexpr int FrameMs = 16;
constexpr float FrameSeconds = 1.0f / 60.0f;

void ReportPerTween(benchmark::State& state, std::int64_t tweensPerIteration, std::uint64_t allocations)
{
    std::int64_t total = state.iterations() * tweensPerIteration;
    // Seconds per tween: printed with an SI prefix ("9.5n" is 9.5 ns).
    state.counters["per_tween"] = benchmark::Counter(
        static_cast<double>(total), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_iteration"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

void BM_TweenUpdate(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(count, 0.0f);
    Engine::TweenManager tweens;
    tweens.Reserve(count);
    for (int i = 0; i < count; ++i)
    {
        float* value = &values[i];
        // Endless yoyo: every tween stays active however long the benchmark runs.
        tweens
            .To(
                nullptr, [value](float v) { *value = v; }, 1.0f, 2.0f + 0.001f * static_cast<float>(i % 100))
            .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    tweens.Update(FrameSeconds, FrameSeconds);
    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        tweens.Update(FrameSeconds, FrameSeconds);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    ReportPerTween(state, count, allocations.Count());
}
BENCHMARK(BM_TweenUpdate)->Arg(64000)->Arg(4000);

void BM_TweenyUpdate(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(count, 0.0f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(count);
    for (int i = 0; i < count; ++i)
    {
        float* value = &values[i];
        // Long enough never to finish during the benchmark (tweeny has no loops).
        tweens.push_back(tweeny::from(0.0f)
                             .to(1.0f)
                             .during(1000000000u + static_cast<unsigned>(i % 100))
                             .via(tweeny::easing::quadraticOut)
                             .onStep(
                                 [value](float v)
                                 {
                                     *value = v;
                                     return false;
                                 }));
    }
    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        for (auto& tween : tweens)
            tween.step(FrameMs);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    ReportPerTween(state, count, allocations.Count());
}
BENCHMARK(BM_TweenyUpdate)->Arg(64000);

// Local moves of live scene objects: the target check and the transform
// write come on top of the float case.
void BM_TransformTweenUpdate(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Engine::Engine engine(1);
    Engine::TweenManager& tweens = engine.Tweens();
    tweens.Reserve(count);
    for (int i = 0; i < count; ++i)
    {
        Engine::Transform& t = engine.CreateObject("Mover").GetTransform();
        tweens.LocalMove(t, {0, 2, 0}, 3.0f)
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    tweens.Update(FrameSeconds, FrameSeconds);
    Bench::AllocationScope allocations;
    for (auto _ : state)
        tweens.Update(FrameSeconds, FrameSeconds);
    ReportPerTween(state, count, allocations.Count());
}
BENCHMARK(BM_TransformTweenUpdate)->Arg(4000);

// Creation of a batch of float tweens; the pool is warm, so the steady state
// allocates nothing. The batch's KillAll is part of the measured cost.
void BM_TweenCreate(benchmark::State& state)
{
    const int batch = static_cast<int>(state.range(0));
    float value = 0.0f;
    Engine::TweenManager tweens;
    tweens.Reserve(batch);
    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        for (int i = 0; i < batch; ++i)
            tweens
                .To(
                    nullptr, [&value](float v) { value = v; }, 1.0f, 0.5f)
                .SetEase(Engine::Ease::OutSine);
        tweens.KillAll();
    }
    benchmark::DoNotOptimize(value);
    ReportPerTween(state, batch, allocations.Count());
}
BENCHMARK(BM_TweenCreate)->Arg(1000);

void BM_TweenyCreate(benchmark::State& state)
{
    const int batch = static_cast<int>(state.range(0));
    float value = 0.0f;
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(batch);
    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        for (int i = 0; i < batch; ++i)
            tweens.push_back(tweeny::from(0.0f)
                                 .to(1.0f)
                                 .during(500u)
                                 .via(tweeny::easing::sinusoidalOut)
                                 .onStep(
                                     [&value](float v)
                                     {
                                         value = v;
                                         return false;
                                     }));
        tweens.clear();
    }
    benchmark::DoNotOptimize(value);
    ReportPerTween(state, batch, allocations.Count());
}
BENCHMARK(BM_TweenyCreate)->Arg(1000);

// A delayed call as the game schedules them: a callback capturing a pointer or two.
void BM_DelayedCallCreate(benchmark::State& state)
{
    const int batch = static_cast<int>(state.range(0));
    int fired = 0;
    Engine::TweenManager tweens;
    tweens.Reserve(batch);
    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        for (int i = 0; i < batch; ++i)
            tweens.DelayedCall(0.5f, [&fired] { ++fired; });
        tweens.KillAll();
    }
    benchmark::DoNotOptimize(fired);
    ReportPerTween(state, batch, allocations.Count());
}
BENCHMARK(BM_DelayedCallCreate)->Arg(1000);

// A steady game frame: short tweens finishing and new ones taking their
// slots, a few thousand alive at any time.
void BM_TweenSteadyFrame(benchmark::State& state)
{
    float sink = 0.0f;
    Engine::TweenManager tweens;
    tweens.Reserve(4096);
    auto spawn = [&](int i)
    {
        tweens.To(
            nullptr, [&sink](float v) { sink += v; }, 1.0f, 0.25f + 0.01f * static_cast<float>(i % 50));
        tweens.DelayedCall(0.3f, [&sink] { sink += 1.0f; });
    };
    for (int frame = 0; frame < 120; ++frame)
    {
        for (int i = 0; i < 20; ++i)
            spawn(i);
        tweens.Update(FrameSeconds, FrameSeconds);
    }
    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        for (int i = 0; i < 20; ++i)
            spawn(i);
        tweens.Update(FrameSeconds, FrameSeconds);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) /
                                         static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["active"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_TweenSteadyFrame);
} // namespace

BENCHMARK_MAIN();
