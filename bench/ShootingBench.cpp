#include "bench/support/AllocationCounter.h"
#include "engine/camera/Camera.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/GameTypes.h"
#include "game/combat/Attackable.h"
#include "game/combat/FXManager.h"
#include "game/combat/FxSettings.h"
#include "game/combat/PlayerShoot.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponsData.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace
{
constexpr float FrameSeconds = 1.0f / 60.0f;

// A player holding a shipped weapon fires at a target box every `every`
// frames, with its shipped model and projectile templates. Once the
// projectile and effect pools have seen their peak a frame should allocate
// nothing: a pooled projectile's trigger (off while idle, so its way back to
// the muzzle is not swept) and a rocket's blast volume keep their places in
// the physics world while switched off, so switching them on builds nothing.
// Bullet's own objects and broadphase nodes (made and freed whenever a
// resting collider moves) come from the physics pool, whose chunks count.
void SteadyShooting(benchmark::State& state, int listIndex, const std::string& model,
                    const std::string& projectile, int every)
{
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
    RegisterGameTypes(Engine::TypeRegistry::Global());
    Engine::ContentDatabase content(LONGSHOT_CONTENT_DIR);
    Engine::Engine engine(7);

    Engine::SceneObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.SetTag(Engine::Camera::MainCameraTag);
    cameraObject.AddComponent<Engine::Camera>()->SetTargetSize(400, 300);

    Engine::SceneObject& effects = engine.CreateObject("Effects");
    effects.AddComponent<Gameplay::FXManager>()->SetSettings(
        content.LoadAsset<SO::FxSettings>("effects/FxSettings.json"));

    auto catalogue = content.LoadAsset<SO::WeaponsData>("weapons/WeaponsData.json");
    const auto* lists = std::array{&catalogue->snipers, &catalogue->rockets, &catalogue->riffles}[listIndex];
    auto data = std::make_shared<SO::WeaponData>(*lists->front());
    data->weaponPrefab = content.LoadTemplate("templates/weapons/" + model + ".json");
    data->bulletPrefab = content.LoadTemplate("templates/weapons/projectiles/" + projectile + ".json");
    Weapons::WeaponConfig config(data);
    config.ammoCount = 1 << 30;

    Engine::SceneObject& target = engine.CreateObject("Target");
    target.SetTag("Attackable");
    target.GetTransform().SetPosition({0.0f, 0.0f, 12.0f});
    target.AddComponent<Engine::BoxCollider>()->size = glm::vec3(2.0f);
    target.AddComponent<Entities::Attackable>();

    Engine::SceneObject& body = engine.CreateObject("Player");
    auto* shoot = body.AddComponent<Player::PlayerShoot>();
    engine.Step(FrameSeconds);
    shoot->ChangeWeapon(config);

    int frame = 0;
    auto playFrame = [&]
    {
        if (frame % every == 0)
            shoot->Shoot();
        engine.Step(FrameSeconds);
        ++frame;
    };
    // Long enough for the slowest projectile to come back to the pool.
    Bench::MeasureSteadyFrames(state, 600, playFrame);
    engine.Scenes().DestroyAll();
    Gameplay::FXManager::ResetInstance();
}
BENCHMARK_CAPTURE(SteadyShooting, Sniper, 0, std::string("Sniper_1"), std::string("SniperBullet"), 30)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SteadyShooting, Rifle, 2, std::string("Riffle_1"), std::string("RifleBullet"), 6)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SteadyShooting, Rocket, 1, std::string("Rocket_1"), std::string("Rocket"), 60)
    ->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
