// Frame time of the renderer on this machine's GL (software on a server) at
// 1280x720: 20 characters, 10 buildings, 200 particles, a sky and a HUD.
#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SkyBox.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>
#include <cstdlib>
#include <memory>

namespace
{
// The position is set after parenting, so it ends up as an offset from the parent whatever
// SetParent did to the transform before.
Engine::SceneObject& Child(Engine::Engine& e, Engine::SceneObject& parent, const char* name, glm::vec3 at)
{
    Engine::SceneObject& o = e.CreateObject(name);
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    o.GetTransform().SetLocalPosition(at);
    return o;
}

// Offsets add up along the chain: the head sits at 1 + 0.35 + 0.45 = 1.8 above the root and the
// legs at 1 - 0.5 = 0.5. Bind is called last, once the child objects and the parts list both
// exist.
void BuildCharacter(Engine::Engine& e, glm::vec3 at, glm::vec4 shirt)
{
    Engine::SceneObject& root = e.CreateObject("Character");
    root.GetTransform().SetPosition(at);
    Engine::SceneObject& hips = Child(e, root, "Hips", {0, 1, 0});
    Engine::SceneObject& spine = Child(e, hips, "Spine", {0, 0.35f, 0});
    Child(e, spine, "Head", {0, 0.45f, 0});
    Child(e, spine, "ArmL", {-0.3f, 0.2f, 0});
    Child(e, spine, "ArmR", {0.3f, 0.2f, 0});
    Child(e, hips, "LegL", {-0.12f, -0.5f, 0});
    Child(e, hips, "LegR", {0.12f, -0.5f, 0});
    auto* skin = root.AddComponent<Engine::SkinnedMeshRenderer>();
    const glm::vec4 skinTone{0.95f, 0.78f, 0.62f, 1}, trousers{0.2f, 0.25f, 0.35f, 1};
    // The first string of each part repeats the name of a child object created above, so a renamed
    // joint has to change in both places.
    skin->parts = {{"Hips", Engine::MeshKind::Box, {0, 0, 0}, {0.4f, 0.25f, 0.25f}, trousers},
                   {"Spine", Engine::MeshKind::Box, {0, 0.1f, 0}, {0.45f, 0.5f, 0.28f}, shirt},
                   {"Head", Engine::MeshKind::Sphere, {0, 0.1f, 0}, {0.3f, 0.32f, 0.3f}, skinTone},
                   {"ArmL", Engine::MeshKind::Capsule, {0, -0.2f, 0}, {0.12f, 0.25f, 0.12f}, shirt},
                   {"ArmR", Engine::MeshKind::Capsule, {0, -0.2f, 0}, {0.12f, 0.25f, 0.12f}, shirt},
                   {"LegL", Engine::MeshKind::Capsule, {0, -0.2f, 0}, {0.15f, 0.3f, 0.15f}, trousers},
                   {"LegR", Engine::MeshKind::Capsule, {0, -0.2f, 0}, {0.15f, 0.3f, 0.15f}, trousers}};
    skin->Bind();
}

// Members are destroyed in reverse order, so the engine goes before the window whose raw pointer
// the renderer was given. Keep the window declared first. The renderer pointer owns nothing and
// refers to a system added to the engine.
struct Scene
{
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::Engine> engine;
    Engine::GlRenderer* renderer = nullptr;

    // Returns false when there is no window or the renderer is not ready. In the first case engine
    // and renderer are still null, so a caller must not touch them after a failure.
    bool Build()
    {
        window = Engine::Window::Create({"bench", 1280, 720, true, false, false});
        if (!window)
            return false;
        engine = std::make_unique<Engine::Engine>(7);
        Engine::Engine& e = *engine;
        renderer = &e.AddSystem<Engine::GlRenderer>(Engine::FramePhase::Render, window.get());
        renderer->present = false;
        auto& world = Engine::RenderWorld::Of(e);
        world.view.eye = {0, 2, -12};
        // The eye at z -12 looks towards +z and drops 1 unit over 22, which is why the scene is
        // laid out at positive z. Both matrices are left-handed, and the projection maps depth to
        // -1..1 as OpenGL expects by default. Its aspect ratio repeats the window size, so change
        // the two together.
        world.view.view = glm::lookAtLH(world.view.eye, glm::vec3(0, 1, 10), glm::vec3(0, 1, 0));
        world.view.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1280.0f / 720.0f, 0.1f, 400.0f);
        world.view.valid = true;

        e.CreateObject("Sky").AddComponent<Engine::SkyBox>();
        auto* ground = e.CreateObject("Ground").AddComponent<Engine::MeshRenderer>();
        ground->mesh = Engine::MeshKind::Plane;
        ground->size = {200, 1, 200};
        ground->color = {0.55f, 0.7f, 0.45f, 1};
        // Heights cycle through 8, 11, 14 and 17 and depths through 25, 31 and 37. Building 5 is
        // 11 high at x 5, z 37. Raising the center by half the height (5.5 here) rests the base on
        // the ground.
        for (int i = 0; i < 10; ++i)
        {
            auto* building = e.CreateObject("Building").AddComponent<Engine::MeshRenderer>();
            building->size = {6, 8.0f + static_cast<float>(i % 4) * 3.0f, 6};
            building->center = {0, building->size.y * 0.5f, 0};
            building->GetTransform().SetPosition(
                {-30.0f + static_cast<float>(i) * 7.0f, 0, 25.0f + static_cast<float>(i % 3) * 6});
            building->color = {0.8f, 0.75f - 0.03f * static_cast<float>(i), 0.65f, 1};
        }
        // Two rows of ten, the row coming from integer division: character 13 stands at x -10 + 3
        // * 2.2 = -3.4, z 4 + 5 = 9. The shirt colors stay within 0..1 up to the last index, where
        // red is 0.96 and blue 0.23; more characters would need smaller steps.
        for (int i = 0; i < 20; ++i)
            BuildCharacter(
                e, {-10.0f + static_cast<float>(i % 10) * 2.2f, 0, 4.0f + static_cast<float>(i / 10) * 5},
                {0.2f + 0.04f * static_cast<float>(i), 0.3f, 0.8f - 0.03f * static_cast<float>(i), 1});
        // Four emitters with 50 particles each give the 200. A lifetime of 100 lasts 6000 steps of
        // 1/60, so a burst stays alive over a long run of frames and the load keeps steady. The
        // settings are made before Play.
        for (int i = 0; i < 4; ++i)
        {
            auto* fx = e.CreateObject("Smoke").AddComponent<Engine::ParticleSystem>();
            fx->GetTransform().SetPosition({-6.0f + static_cast<float>(i) * 4.0f, 1, 8});
            fx->SetMaxParticles(50);
            fx->burstCount = 50;
            fx->looping = true;
            fx->startLifetimeMin = fx->startLifetimeMax = 100.0f;
            fx->Play();
        }
        Engine::SceneObject& canvasObject = e.CreateObject("Hud");
        canvasObject.AddComponent<Engine::RectTransform>();
        canvasObject.AddComponent<Engine::Canvas>()->referenceResolution = {1920, 1080};
        // Anchors run from 0.1 to 0.8 across, at one height. A step of 0.1 is 192 units of the
        // 1920 reference width, so widgets 160 wide do not overlap. Each one adds an image and a
        // text to the frame.
        for (int i = 0; i < 8; ++i)
        {
            Engine::SceneObject& o = e.CreateObject("Widget");
            o.GetTransform().SetParent(&canvasObject.GetTransform(), false);
            auto* r = o.AddComponent<Engine::RectTransform>();
            r->anchorMin = r->anchorMax = {0.1f + 0.1f * static_cast<float>(i), 0.9f};
            r->sizeDelta = {160, 80};
            o.AddComponent<Engine::Image>()->sprite = "rounded";
            Engine::SceneObject& label = e.CreateObject("Label");
            label.GetTransform().SetParent(&o.GetTransform(), false);
            label.AddComponent<Engine::RectTransform>()->Stretch();
            label.AddComponent<Engine::Text>()->text = "x 30";
        }
        // A window alone is not enough, so the result also depends on the renderer's own state.
        return renderer->IsReady();
    }
};

void BM_RendererFrame(benchmark::State& state)
{
    Scene scene;
    if (!scene.Build())
    {
        // Returning here matters because the warm-up below dereferences the engine, which is null
        // if the window could not be created.
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    // Warm-up frames keep the one-time work of the first steps out of both the timing and the
    // allocation count.
    for (int i = 0; i < 5; ++i)
        scene.engine->Step(1.0f / 60.0f);
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        // A fresh scope per frame counts just what happens during Step, and the sum is kept
        // outside the loop. Work done by the benchmark loop between frames is left out.
        Bench::AllocationScope scope;
        scene.engine->Step(1.0f / 60.0f);
        allocations += scope.Count();
        ++frames;
    }
    // LONGSHOT_BENCH_SHOT=file.png keeps a picture of the measured frame.
    if (const char* shot = std::getenv("LONGSHOT_BENCH_SHOT"))
        scene.renderer->SaveScreenshot(shot);
    // Read once after the loop, so this is the figure as it stands after the last frame, not an
    // average over the run.
    state.counters["draw_calls"] = scene.renderer->DrawCalls();
    // The lower bound of 1 avoids dividing by zero if no frame was measured.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(frames, 1));
}
// Software frames can be slow, so a minimum of two seconds gathers more of them for the average.
BENCHMARK(BM_RendererFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

BENCHMARK_MAIN();
