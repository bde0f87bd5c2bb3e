/*
 * Renders each location offscreen and judges the result by comparing pixels between frames. The
 * fixture owns the engine, the content database, a window and a renderer; Spawn puts templates
 * into the engine, and Frame draws its current state and reads the pixels back. The test takes two
 * pairs of frames: the empty view against the location, then a closer view without and with three
 * bots. Both frames of a pair need the same camera and still scenery, or the changed share would
 * count more than what was spawned between them.
 */
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/bots/Mover.h"
#include "game/bots/Rotator.h"
#include "game/bots/SkyBoxRotate.h"

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One size serves the window, the UI, the drawing and the pixel arithmetic in Difference, which
// takes a row to be Width pixels long.
constexpr int Width = 320, Height = 240;

// Draws the rig and the location kits offscreen from where a player would
// stand. Set LONGSHOT_CONTENT_SHOTS to a folder to keep the frames as PNGs.
class ContentRenderTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
        // Scenery carries the game's hit receivers.
        RegisterGameTypes(Engine::TypeRegistry::Global());
        window = Engine::Window::Create({"content", Width, Height, true, false, false});
        // Skipping returns from SetUp with the renderer still null; TearDown runs all the same,
        // and resetting a null unique_ptr is harmless.
        if (!window)
            GTEST_SKIP() << "no OpenGL context on this machine";
        renderer = std::make_unique<Engine::GlRenderer>(window.get());
        ASSERT_TRUE(renderer->IsReady());
        Engine::UiSystem::Of(engine).screenSize = {Width, Height};
        LookFrom({0.0f, 3.0f, -4.0f}, {0.0f, 1.5f, 12.0f});
    }

    void TearDown() override
    {
        // Scene objects go first, then the renderer, while the window it was built on still
        // exists.
        engine.Scenes().DestroyAll();
        renderer.reset();
    }

    // Moves the main camera; the camera system hands its view to the renderer.
    void LookFrom(glm::vec3 eye, glm::vec3 target)
    {
        // The first call creates the camera; later calls only move it.
        if (!camera)
        {
            Engine::SceneObject& o = engine.CreateObject("Main Camera");
            o.SetTag(Engine::Camera::MainCameraTag);
            camera = o.AddComponent<Engine::Camera>();
            camera->fieldOfView = 50.0f;
        }
        camera->GetTransform().SetPosition(eye);
        camera->GetTransform().LookAt(target);
    }

    // Returns null after recording a failure, so callers assert on the result before using it.
    Engine::SceneObject* Spawn(const std::string& path)
    {
        auto source = database.LoadTemplate(path);
        if (!source)
        {
            ADD_FAILURE() << path << " does not load";
            return nullptr;
        }
        return Engine::Instantiate(engine, *source);
    }

    std::vector<std::uint8_t> Frame(const std::string& shotName)
    {
        renderer->Draw(engine, {Width, Height});
        std::vector<std::uint8_t> rgba;
        glm::ivec2 size;
        EXPECT_TRUE(renderer->ReadPixels(rgba, size));
        if (const char* folder = std::getenv("LONGSHOT_CONTENT_SHOTS"))
            renderer->SaveScreenshot(std::string(folder) + "/" + shotName + ".png");
        return rgba;
    }

    // Sums the red, green and blue differences, giving 0 to 765; alpha is left out. The bytes
    // promote to int, so a negative difference doesn't wrap.
    static int Difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x,
                          int yFromTop)
    {
        // Four bytes per pixel, row by row: x 10 in row 2 starts at (2 * 320 + 10) * 4 = 2600.
        const std::size_t i = (static_cast<std::size_t>(yFromTop) * Width + x) * 4;
        return std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
    }

    // Share of pixels in a rectangle that changed between two frames.
    static float Changed(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x0,
                         int y0, int x1, int y1)
    {
        // Samples every second pixel both ways, with x1 and y1 exclusive. The 16 by 32 rectangle
        // around the middle bot gives 8 * 16 = 128 samples.
        int changed = 0, total = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2)
            {
                ++total;
                changed += Difference(a, b, x, y) > 30 ? 1 : 0;
            }
        // An empty rectangle counts as unchanged instead of dividing by zero.
        return total ? static_cast<float>(changed) / static_cast<float>(total) : 0.0f;
    }

    Engine::Engine engine{7};
    // Not owned: the component belongs to an object in the engine and is gone after DestroyAll.
    Engine::Camera* camera = nullptr;
    Engine::ContentDatabase database{LONGSHOT_CONTENT_DIR};
    // Declared before the renderer, so it is destroyed after it.
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::GlRenderer> renderer;
};

TEST_P(ContentRenderTest, LocationAndCharacterCoverTheSky)
{
    const std::string location = GetParam();
    engine.Step(1.0f / 60.0f);
    const auto skyOnly = Frame(location + "-sky");

    Engine::SceneObject* root = Spawn("templates/scenery/" + location + "/" + location + ".json");
    ASSERT_NE(root, nullptr);
    // The sky and the location's movers (a windmill's blades) are held
    // still, so frames taken apart compare where only the bots came.
    for (auto* sky : engine.Scenes().FindObjectsOfType<Gameplay::SkyBoxRotate>())
        sky->SetEnabled(false);
    for (auto* turning : engine.Scenes().FindObjectsOfType<Gameplay::Rotator>())
        turning->SetEnabled(false);
    for (auto* moving : engine.Scenes().FindObjectsOfType<Gameplay::Mover>())
        moving->SetEnabled(false);
    engine.Step(1.0f / 60.0f);
    const auto scenery = Frame(location);
    // The camera looks slightly down, which puts the horizon above the middle row; rows 140 to 239
    // therefore lie below it.
    EXPECT_GT(Changed(skyOnly, scenery, 0, Height / 2 + 20, Width, Height), 0.8f)
        << "ground below the horizon";
    EXPECT_LT(renderer->DrawCalls(), 40);

    // Three bots a few metres in front of the player: idle, walking and aiming.
    LookFrom({0.0f, 1.7f, 4.0f}, {0.0f, 1.1f, 10.0f});
    engine.Step(1.0f / 60.0f);
    // A new baseline, because the camera has moved since the scenery frame.
    const auto closeUp = Frame(location + "-near");
    const char* triggers[] = {"Idle", "Move", "ShootIdle"};
    for (int i = 0; i < 3; ++i)
    {
        Engine::SceneObject* bot = Spawn("templates/characters/Character.json");
        ASSERT_NE(bot, nullptr);
        // The bots stand at x -1.6, 0 and 1.6, and the yaw below gives them 210, 180 and 150
        // degrees.
        bot->GetTransform().SetPosition({-1.6f + 1.6f * static_cast<float>(i), 0.0f, 10.0f});
        bot->GetTransform().SetEulerAngles({0.0f, 180.0f - 30.0f * static_cast<float>(i - 1), 0.0f});
        bot->GetComponent<Engine::Animator>()->SetTrigger(triggers[i]);
    }
    // Twenty steps, a third of a second, let the triggered animations play before the frame is
    // taken.
    for (int frame = 0; frame < 20; ++frame)
        engine.Step(1.0f / 60.0f);
    const auto withBots = Frame(location + "-bots");
    // The middle bot's chest sits at the centre of the view.
    EXPECT_GT(Changed(closeUp, withBots, Width / 2 - 8, Height / 2 - 16, Width / 2 + 8, Height / 2 + 16),
              0.8f);
    // The top left 40 by 30 pixels give 300 samples, of which fewer than 15 may change.
    EXPECT_LT(Changed(closeUp, withBots, 0, 0, Width / 8, Height / 8), 0.05f)
        << "the corner shows the location";
    EXPECT_LT(renderer->DrawCalls(), 40) << "parts are instanced by shape";
}

// The location becomes the test's name suffix, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Locations, ContentRenderTest, ::testing::Values("City", "Harbour", "Desert", "Snow"),
                         [](const auto& info) { return std::string(info.param); });
} // namespace
