// Physics costs: ray casts into a scene of boxes, a step of a scene with
// tumbling ragdoll bones, and a step with a fast bullet crossing triggers,
// each with the heap allocations it makes in steady state.

#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr float StepTime = 0.02f;

void ReportPer(benchmark::State& state, const char* name, std::int64_t perIteration,
               std::uint64_t allocations)
{
    const auto total = static_cast<double>(state.iterations() * perIteration);
    state.counters[name] =
        benchmark::Counter(total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_iteration"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

void AddBox(Engine::Engine& engine, glm::vec3 position, glm::vec3 size, glm::vec3 euler = glm::vec3(0.0f))
{
    auto& object = engine.CreateObject("Box");
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles(euler);
    object.AddComponent<Engine::BoxCollider>()->size = size;
}

// 1,000 random boxes in a 200 x 40 x 200 level, as scenery is placed.
void BuildBoxes(Engine::Engine& engine, int count)
{
    for (int i = 0; i < count; ++i)
    {
        Engine::Random& r = engine.random;
        AddBox(engine, {r.Range(-100.0f, 100.0f), r.Range(0.0f, 40.0f), r.Range(-100.0f, 100.0f)},
               {r.Range(0.5f, 4.0f), r.Range(0.5f, 4.0f), r.Range(0.5f, 4.0f)},
               {0, r.Range(0.0f, 360.0f), 0});
    }
}

void BM_Raycast1000Boxes(benchmark::State& state)
{
    Engine::Engine engine(1);
    Engine::PhysicsWorld& world = Engine::PhysicsWorld::Of(engine);
    BuildBoxes(engine, 1000);
    engine.Step(StepTime);

    // Aiming rays: from the player's side of the level towards random points in it.
    constexpr int Rays = 1000;
    std::vector<glm::vec3> origins, directions;
    for (int i = 0; i < Rays; ++i)
    {
        origins.push_back({engine.random.Range(-20.0f, 20.0f), 5.0f, -120.0f});
        const glm::vec3 target{engine.random.Range(-100.0f, 100.0f), engine.random.Range(0.0f, 40.0f),
                               engine.random.Range(-100.0f, 100.0f)};
        directions.push_back(target - origins.back());
    }
    Engine::RaycastHit hit;
    int hits = 0;
    Bench::AllocationScope allocations;
    for (auto _ : state)
    {
        for (int i = 0; i < Rays; ++i)
            hits += world.Raycast(origins[i], directions[i], 500.0f, Engine::LayerMask::All(), hit) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    ReportPer(state, "per_ray", Rays, allocations.Count());
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * Rays);
}
BENCHMARK(BM_Raycast1000Boxes)->Unit(benchmark::kMicrosecond);

// Five ragdolls of ten bones each (capsules and boxes, every bone its own
// body, each held to the one before by a joint) thrown onto the ground among
// 200 scenery boxes. Every 60 steps they
// are thrown again, so they never settle into sleep.
struct RagdollScene
{
    explicit RagdollScene(Engine::Engine& engine)
    {
        AddBox(engine, {0, -0.5f, 0}, {200, 1, 200});
        BuildBoxes(engine, 200);
        for (int doll = 0; doll < 5; ++doll)
            for (int bone = 0; bone < 10; ++bone)
            {
                auto& object = engine.CreateObject("Bone");
                if (bone % 3 == 0)
                    object.AddComponent<Engine::BoxCollider>()->size = {0.4f, 0.3f, 0.25f};
                else
                {
                    auto* capsule = object.AddComponent<Engine::CapsuleCollider>();
                    capsule->radius = 0.1f;
                    capsule->height = 0.5f;
                }
                auto* body = object.AddComponent<Engine::Rigidbody>();
                body->mass = 5.0f;
                bones.push_back(body);
            }
        Throw(engine);
        for (std::size_t i = 0; i < bones.size(); ++i)
            if (i % 10 != 0)
            {
                auto* joint = bones[i]->GetSceneObject().AddComponent<Engine::CharacterJoint>();
                joint->connectedBody = bones[i - 1];
                joint->anchor = {0, -0.175f, 0};
            }
    }

    void Throw(Engine::Engine& engine)
    {
        for (std::size_t i = 0; i < bones.size(); ++i)
        {
            const int doll = static_cast<int>(i / 10);
            const int bone = static_cast<int>(i % 10);
            bones[i]->GetTransform().SetPosition(
                {doll * 1.5f + 0.1f * static_cast<float>(bone % 2), 1.0f + 0.35f * bone, 0.05f * bone});
            bones[i]->SetVelocity({engine.random.Range(-2.0f, 2.0f), 2.0f, engine.random.Range(-2.0f, 2.0f)});
            bones[i]->SetAngularVelocity(
                {engine.random.Range(-3.0f, 3.0f), 0, engine.random.Range(-3.0f, 3.0f)});
        }
    }

    std::vector<Engine::Rigidbody*> bones;
};

void BM_StepRagdolls(benchmark::State& state)
{
    Engine::Engine engine(2);
    Engine::PhysicsWorld& world = Engine::PhysicsWorld::Of(engine);
    RagdollScene scene(engine);
    // Warm up: every pair the scene makes has been met once.
    for (int i = 0; i < 600; ++i)
    {
        if (i % 60 == 0)
            scene.Throw(engine);
        world.Step(StepTime);
    }
    int step = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state)
    {
        if (++step % 60 == 0)
        {
            state.PauseTiming();
            scene.Throw(engine);
            state.ResumeTiming();
        }
        Bench::AllocationScope scope;
        world.Step(StepTime);
        allocations += scope.Count();
    }
    ReportPer(state, "per_step", 1, allocations);
    state.counters["contacts"] = static_cast<double>(world.ContactCount()); // at the last step
}
BENCHMARK(BM_StepRagdolls)->Unit(benchmark::kMicrosecond);

// A bullet without a body at 200 units/s through a row of bots' alert zones
// (triggers on kinematic bodies), back and forth: each step sweeps it and
// reports zone entries and exits.
class ZoneListener : public Engine::Component
{
public:
    int* count = nullptr;
    void OnTriggerEnter(Engine::Collider&) override { ++*count; }
    void OnTriggerExit(Engine::Collider&) override { ++*count; }
};

void BM_StepFastBulletThroughZones(benchmark::State& state)
{
    Engine::Engine engine(3);
    Engine::PhysicsWorld& world = Engine::PhysicsWorld::Of(engine);
    BuildBoxes(engine, 200);
    int callbacks = 0;
    for (int i = 0; i < 20; ++i)
    {
        auto& bot = engine.CreateObject("Bot");
        bot.GetTransform().SetPosition({0, 50, 5.0f * i});
        bot.AddComponent<Engine::Rigidbody>()->isKinematic = true;
        auto* zone = bot.AddComponent<Engine::SphereCollider>();
        zone->radius = 1.5f;
        zone->isTrigger = true;
        bot.AddComponent<ZoneListener>()->count = &callbacks;
    }
    auto& bullet = engine.CreateObject("Bullet");
    bullet.AddComponent<Engine::SphereCollider>()->radius = 0.05f;
    Engine::Transform& t = bullet.GetTransform();
    float z = -5.0f, speed = 200.0f;
    auto move = [&]
    {
        z += speed * StepTime;
        if (z > 105.0f || z < -5.0f)
            speed = -speed;
        t.SetPosition({0, 50, z});
    };
    for (int i = 0; i < 200; ++i)
    {
        move();
        world.Step(StepTime);
    }
    std::uint64_t allocations = 0;
    for (auto _ : state)
    {
        move();
        Bench::AllocationScope scope;
        world.Step(StepTime);
        allocations += scope.Count();
    }
    ReportPer(state, "per_step", 1, allocations);
    state.counters["callbacks_per_step"] =
        static_cast<double>(callbacks) / static_cast<double>(state.iterations() + 200);
}
BENCHMARK(BM_StepFastBulletThroughZones)->Unit(benchmark::kMicrosecond);
// A level's worth of live bots among 200 scenery boxes: each a kinematic root
// with its main capsule and a wide alert trigger, and ten animated bones that
// are kinematic bodies; three carry a hit collider (head, chest, hips), the
// others have theirs off until the bot ragdolls. Everything moves each step.
void BM_StepAnimatedBots(benchmark::State& state)
{
    Engine::Engine engine(4);
    Engine::PhysicsWorld& world = Engine::PhysicsWorld::Of(engine);
    AddBox(engine, {0, -0.5f, 0}, {200, 1, 200});
    BuildBoxes(engine, 200);
    std::vector<Engine::Transform*> roots, bones;
    for (int bot = 0; bot < 20; ++bot)
    {
        auto& root = engine.CreateObject("Bot");
        root.GetTransform().SetPosition({4.0f * bot - 40.0f, 0, 20.0f});
        root.AddComponent<Engine::Rigidbody>()->isKinematic = true;
        auto* body = root.AddComponent<Engine::CapsuleCollider>();
        body->center = {0, 1, 0};
        body->radius = 0.4f;
        auto& zone = engine.CreateObject("ReactZone", &root.GetTransform());
        auto* sphere = zone.AddComponent<Engine::SphereCollider>();
        sphere->radius = 3.0f;
        sphere->isTrigger = true;
        roots.push_back(&root.GetTransform());
        for (int b = 0; b < 10; ++b)
        {
            auto& bone = engine.CreateObject("Bone", &root.GetTransform());
            bone.GetTransform().SetLocalPosition({0.1f * (b % 3), 0.2f + 0.15f * b, 0});
            bone.AddComponent<Engine::Rigidbody>()->isKinematic = true;
            auto* capsule = bone.AddComponent<Engine::CapsuleCollider>();
            capsule->radius = 0.1f;
            capsule->height = 0.4f;
            capsule->SetEnabled(b % 4 == 0);
            bones.push_back(&bone.GetTransform());
        }
    }
    int step = 0;
    auto animate = [&]
    {
        ++step;
        const float phase = 0.1f * static_cast<float>(step);
        // Running at 4 units/s, limbs swinging.
        for (std::size_t i = 0; i < roots.size(); ++i)
            roots[i]->Translate({0, 0, 4.0f * StepTime * (step % 200 < 100 ? 1.0f : -1.0f)},
                                Engine::Space::World);
        for (std::size_t i = 0; i < bones.size(); ++i)
            bones[i]->SetLocalEulerAngles({30.0f * std::sin(phase + static_cast<float>(i)), 0, 0});
    };
    for (int i = 0; i < 100; ++i)
    {
        animate();
        world.Step(StepTime);
    }
    std::uint64_t allocations = 0;
    for (auto _ : state)
    {
        animate();
        Bench::AllocationScope scope;
        world.Step(StepTime);
        allocations += scope.Count();
    }
    ReportPer(state, "per_step", 1, allocations);
}
BENCHMARK(BM_StepAnimatedBots)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
