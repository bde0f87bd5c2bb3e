#include "bench/support/AllocationCounter.h"
#include "engine/camera/Camera.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/GameTypes.h"
#include "game/combat/FXManager.h"
#include "game/combat/FxSettings.h"
#include "game/combat/WorldEffects.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr float FrameSeconds = 1.0f / 60.0f;

// A busy fight with the shipped effects: each frame a bot is hit (blood and a
// damage label), every fourth frame an enemy fires (muzzle flash and a
// tracer), every thirtieth a head shot. Once the pools have reached their peak
// the frame should allocate nothing.
void EffectsSteadyFight(benchmark::State& state)
{
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
    RegisterGameTypes(Engine::TypeRegistry::Global());
    Engine::ContentDatabase content(LONGSHOT_CONTENT_DIR);
    Engine::Engine engine(7);

    Engine::SceneObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.SetTag(Engine::Camera::MainCameraTag);
    cameraObject.AddComponent<Engine::Camera>();

    Engine::SceneObject& holder = engine.CreateObject("Effects");
    auto* manager = holder.AddComponent<Gameplay::FXManager>();
    manager->SetSettings(content.LoadAsset<SO::FxSettings>("effects/FxSettings.json"));
    auto* world = holder.AddComponent<Gameplay::WorldEffects>();
    world->damageLabelPrefab = {content.LoadTemplate("effects/DamageLabel.json")};
    world->shootTrailPrefab = {content.LoadTemplate("effects/ShootTrail.json")};

    int frame = 0;
    auto playFrame = [&]
    {
        const glm::vec3 bot{static_cast<float>(frame % 7), 0.0f, 20.0f};
        manager->SpawnFX(FxEnum::BloodExplosion, bot, 1.0f);
        world->SpawnDamageLabel(17.5f, bot, frame % 5 == 0);
        if (frame % 4 == 0)
        {
            manager->SpawnFX(FxEnum::EnemyShoot, bot, 1.0f);
            world->SpawnShootTrail(bot, {0.0f, 1.6f, 0.0f});
        }
        if (frame % 30 == 0)
            manager->SpawnFX(FxEnum::HeadShot, bot + glm::vec3(0, 1, 0), 1.0f);
        engine.Step(FrameSeconds);
        ++frame;
    };
    // Warm up past the longest play time so every pool has seen its peak.
    Bench::MeasureSteadyFrames(state, 240, playFrame);
    engine.Scenes().DestroyAll();
    Gameplay::FXManager::ResetInstance();
}
BENCHMARK(EffectsSteadyFight)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
