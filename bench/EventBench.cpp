#include "bench/support/AllocationCounter.h"
#include "engine/core/Event.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

namespace
{
class Counter : public Engine::Object
{
public:
    void OnValue(int value) { total += value; }
    int total = 0;
};

// Four component listeners, the common case for a game event.
void EventRaiseFourMembers(benchmark::State& state)
{
    Engine::Event<int> event;
    Counter counters[4];
    for (auto& counter : counters)
        event.Subscribe(&counter, &Counter::OnValue);
    event.Raise(1); // warm up

    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        event.Raise(1);
        // Makes the compiler treat memory as read and written here, so it cannot merge the
        // additions of several passes into one.
        benchmark::ClobberMemory();
    }
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations.Count()) /
                                                       static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(counters[0].total);
}
BENCHMARK(EventRaiseFourMembers);

void EventRaiseFourLambdas(benchmark::State& state)
{
    Engine::Event<int> event;
    int totals[4] = {};
    Engine::Connection connections[4];
    for (int i = 0; i < 4; ++i)
        connections[i] = event.Subscribe([&totals, i](int value) { totals[i] += value; });
    event.Raise(1);

    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        event.Raise(1);
        benchmark::ClobberMemory();
    }
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations.Count()) /
                                                       static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(totals[0]);
}
BENCHMARK(EventRaiseFourLambdas);

// The floor on this machine: four std::function calls from a vector, with
// none of the bookkeeping a raise does.
void StdFunctionVectorFour(benchmark::State& state)
{
    int totals[4] = {};
    std::vector<std::function<void(int)>> functions;
    for (int i = 0; i < 4; ++i)
        functions.emplace_back([&totals, i](int value) { totals[i] += value; });
    for (auto _ : state)
    {
        for (auto& function : functions)
            function(1);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(totals[0]);
}
BENCHMARK(StdFunctionVectorFour);

// The floor the raise is held to: four plain indirect calls, each a function
// pointer with its context, through a table the compiler cannot see into.
void PlainIndirectCallsFour(benchmark::State& state)
{
    int totals[4] = {};
    struct Call
    {
        void (*function)(void*, int);
        void* context;
    };
    Call calls[4];
    for (int i = 0; i < 4; ++i)
        calls[i] = {[](void* context, int value) { *static_cast<int*>(context) += value; }, &totals[i]};
    benchmark::DoNotOptimize(calls);
    for (auto _ : state)
    {
        for (const Call& call : calls)
            call.function(call.context, 1);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(totals[0]);
}
BENCHMARK(PlainIndirectCallsFour);

// Subscribe and unsubscribe churn once the slots have been allocated.
void EventSubscribeUnsubscribe(benchmark::State& state)
{
    Engine::Event<int> event;
    Counter counter;
    event.Subscribe(&counter, &Counter::OnValue);
    // Leaves the event without listeners, so each timed pass starts from the same empty state.
    event.Unsubscribe(&counter, &Counter::OnValue);

    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        event.Subscribe(&counter, &Counter::OnValue);
        event.Unsubscribe(&counter, &Counter::OnValue);
    }
    // Read after the loop, when the iteration count is final; the division is done here, so the
    // counter needs no averaging flag.
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations.Count()) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(EventSubscribeUnsubscribe);
} // namespace

BENCHMARK_MAIN();
