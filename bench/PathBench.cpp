#include "bench/support/AllocationCounter.h"
#include "engine/path/VertexPath.h"

#include <benchmark/benchmark.h>

namespace
{
// A winding run path of about 60 units, sampled every 0.25: some 240 vertices.
Engine::VertexPath RunPath()
{
    return Engine::VertexPath(
        Engine::BezierPath({{0, 0, 0}, {10, 0, 5}, {20, 0, -5}, {30, 0, 5}, {40, 0, -5}, {50, 0, 0}}, false),
        0.25f);
}

template <typename Query> void RunQuery(benchmark::State& state, Query query)
{
    const Engine::VertexPath path = RunPath();
    float distance = 0.0f;
    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        distance += 0.05f;
        benchmark::DoNotOptimize(query(path, distance));
    }
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations.Count()) /
                                                       static_cast<double>(state.iterations()));
}

// One follower step: point and rotation at a distance.
void PathPointAndRotationAtDistance(benchmark::State& state)
{
    RunQuery(state,
             [](const Engine::VertexPath& path, float distance)
             {
                 return path.GetPointAtDistance(distance, Engine::EndOfPathInstruction::Stop).x +
                        path.GetRotationAtDistance(distance, Engine::EndOfPathInstruction::Stop).w;
             });
}
BENCHMARK(PathPointAndRotationAtDistance);

// The follower's end test: the closest fraction of the path to the mover.
void PathClosestTime(benchmark::State& state)
{
    RunQuery(state,
             [](const Engine::VertexPath& path, float distance)
             {
                 const glm::vec3 near = path.GetPointAtDistance(distance) + glm::vec3(0.3f, 0.0f, 0.3f);
                 return path.GetClosestTimeOnPath(near);
             });
}
BENCHMARK(PathClosestTime);
} // namespace

BENCHMARK_MAIN();
