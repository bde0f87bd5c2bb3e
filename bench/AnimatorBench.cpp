/*
 * Measures what one AnimatorSystem::Run costs when many animators share a controller. World builds
 * an engine with the given number of animators and runs the system once, so they have entered
 * their default state before timing starts. Each benchmark then calls Run directly, without a full
 * engine step, and reports allocations per run and animators processed per second. The second one
 * also sets parameters and fires a trigger.
 */
#include "bench/support/AllocationCounter.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace
{
// Gives the idle state a behaviour to call; it counts nothing and keeps just the last time it was
// passed.
class CountingState : public Engine::StateMachineBehaviour
{
public:
    void OnStateUpdate(Engine::Animator&, const Engine::AnimatorStateInfo&, float normalisedTime) override
    {
        last = normalisedTime;
    }
    float last = 0.0f;
};

// A bot-like controller: idle, run and shoot states switched by an integer
// and two triggers, a behaviour on the idle state.
constexpr const char* BotController = R"({
    "parameters": [
        {"name": "Move", "type": "Trigger"},
        {"name": "Shoot", "type": "Trigger"},
        {"name": "MoveIndex", "type": "Int"},
        {"name": "Blend", "type": "Float"}
    ],
    "states": [
        {"name": "Idle", "length": 2.0, "loop": true, "behaviours": ["CountingState"]},
        {"name": "Walk", "length": 1.0, "loop": true},
        {"name": "Run", "length": 0.8, "loop": true},
        {"name": "Shoot", "length": 0.4}
    ],
    "transitions": [
        {"from": "Any State", "to": "Shoot", "conditions": [{"parameter": "Shoot", "mode": "If"}]},
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Move", "mode": "If"},
                                                     {"parameter": "MoveIndex", "mode": "Equals", "threshold": 0}]},
        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Move", "mode": "If"},
                                                    {"parameter": "MoveIndex", "mode": "Equals", "threshold": 1}]},
        {"from": "Shoot", "to": "Idle", "hasExitTime": true, "exitTime": 1.0}
    ]
})";

struct World
{
    explicit World(int count)
    {
        // The controller's JSON names this behaviour, so it is registered before the JSON is read.
        Engine::StateMachineBehaviourRegistry::Register<CountingState>("CountingState");
        Engine::ContentErrors errors;
        controller =
            Engine::AnimatorController::FromJson(nlohmann::json::parse(BotController), "Bot", errors);
        for (int i = 0; i < count; ++i)
        {
            auto* animator = engine.CreateObject("Bot").AddComponent<Engine::Animator>();
            animator->controller = controller;
            animators.push_back(animator);
        }
        system = &Engine::AnimatorSystem::Of(engine);
        // The timed loops do not call Advance again, so their runs go on with the 1/60 s set here.
        engine.time.Advance(1.0f / 60.0f);
        system->Run(engine); // enter the default states
    }

    Engine::Engine engine;
    std::shared_ptr<const Engine::AnimatorController> controller;
    std::vector<Engine::Animator*> animators;
    Engine::AnimatorSystem* system = nullptr;
};

// Call after the loop, when iterations() is final: 500 allocations over 1,000 runs give 0.5.
void ReportAllocations(benchmark::State& state, const Bench::AllocationScope& allocations)
{
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations.Count()) /
                                                       static_cast<double>(state.iterations()));
}

// A frame of N animators playing and checking their transitions, divided by
// N (items/s is animator updates per second).
void AnimatorUpdate(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    World world(count);

    // Opened after World is built, so setup allocations stay out of the count. The loop sets no
    // parameters, so it times playing the states and testing transitions whose conditions do not
    // hold.
    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        world.system->Run(world.engine);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, allocations);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(AnimatorUpdate)->Arg(200)->Arg(2000);

// The same with game code setting parameters by id every frame and a
// transition taken every few frames.
void AnimatorUpdateWithParameters(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    World world(count);
    // constexpr hashes the names at compile time, which keeps hashing out of the loop. No
    // transition tests Blend, so setting it cannot change state.
    static constexpr int BlendId = Engine::Animator::StringToHash("Blend");
    static constexpr int ShootId = Engine::Animator::StringToHash("Shoot");
    int frame = 0;

    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        ++frame;
        for (Engine::Animator* animator : world.animators)
        {
            animator->SetFloat(BlendId, 0.5f);
            // All animators are triggered in the same frame. At 1/60 s a run, Shoot's 0.4 s last
            // 24 frames, so each can be back in Idle before the next trigger 32 frames later.
            if (frame % 32 == 0)
                animator->SetTrigger(ShootId);
        }
        world.system->Run(world.engine);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, allocations);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(AnimatorUpdateWithParameters)->Arg(200);
} // namespace

BENCHMARK_MAIN();
