/*
 * Renders small scenes into a hidden window and judges the result by the colour of single pixels,
 * or by memory use over many frames. The fixture opens the window, builds the renderer on it and
 * writes a fixed view into the engine's render world; a test then adds objects, draws and samples
 * the frame. Where a main camera exists, stepping the engine replaces that fixed view with the
 * camera's. Machines that cannot give an OpenGL context skip the tests instead of failing them.
 */
#include "engine/render/GlRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SkyBox.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

// From the AddressSanitizer runtime.
#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{
// One size serves the window, the projection, the UI screen and the canvas reference, so pixel
// positions can be worked out directly from canvas units.
constexpr int Width = 160, Height = 120;

// Draws small scenes offscreen and reads pixels back.
class GlRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Create returns null without a context. Skipping here also skips the test body, but
        // TearDown still runs, which is harmless because resetting an empty pointer does nothing.
        window = Engine::Window::Create({"test", Width, Height, true, false, false});
        if (!window)
            GTEST_SKIP() << "no OpenGL context on this machine";
        renderer = std::make_unique<Engine::GlRenderer>(window.get());
        ASSERT_TRUE(renderer->IsReady());
        auto& world = Engine::RenderWorld::Of(engine);
        world.view.eye = {0.0f, 0.0f, -5.0f};
        world.view.view = glm::lookAtLH(world.view.eye, glm::vec3(0.0f), glm::vec3(0, 1, 0));
        // The view is left-handed and looks along +z from 5 units back, so an object at the origin
        // lands on the centre pixel. The cast keeps the aspect at 1.33; integer division would
        // give 1.
        world.view.projection =
            glm::perspectiveLH_NO(glm::radians(60.0f), float(Width) / Height, 0.1f, 100.0f);
        world.view.valid = true;
        Engine::UiSystem::Of(engine).screenSize = {Width, Height};
    }

    // The renderer was built on the window's raw pointer, so it has to go while the window still
    // exists.
    void TearDown() override { renderer.reset(); }

    // Reads the whole frame back and picks one RGBA pixel, with rows counted from the top:
    // Pixel(2, 2) in a 160 wide frame starts at byte (2 * 160 + 2) * 4 = 1288. The coordinates
    // must lie inside the frame, and a Draw must come first for the result to show the current
    // scene.
    glm::ivec4 Pixel(int x, int yFromTop)
    {
        std::vector<std::uint8_t> rgba;
        glm::ivec2 size;
        EXPECT_TRUE(renderer->ReadPixels(rgba, size));
        const std::size_t i = (static_cast<std::size_t>(yFromTop) * size.x + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }

    void Draw() { renderer->Draw(engine, {Width, Height}); }

    // With the reference resolution equal to the screen size, one canvas unit is one pixel.
    Engine::Canvas& MakeCanvas()
    {
        Engine::SceneObject& o = engine.CreateObject("Canvas");
        o.AddComponent<Engine::RectTransform>();
        auto* canvas = o.AddComponent<Engine::Canvas>();
        canvas->referenceResolution = {Width, Height};
        return *canvas;
    }

    Engine::Engine engine{1};
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::GlRenderer> renderer;
};

TEST_F(GlRendererTest, RedBoxAtTheCentreIsRed)
{
    auto* box = engine.CreateObject("Box").AddComponent<Engine::MeshRenderer>();
    box->color = {1.0f, 0.0f, 0.0f, 1.0f};
    Draw();
    glm::ivec4 c = Pixel(Width / 2, Height / 2);
    EXPECT_GT(c.x, 180);
    EXPECT_LT(c.y, 40);
    EXPECT_LT(c.z, 40);
    glm::ivec4 corner = Pixel(2, 2);
    EXPECT_FALSE(corner.x > 180 && corner.y < 40) << "the sky, not the box, fills the corner";
    EXPECT_LE(renderer->DrawCalls(), 3);
}

TEST_F(GlRendererTest, ImageAnchoredTopRightLandsInThatCorner)
{
    Engine::Canvas& canvas = MakeCanvas();
    Engine::SceneObject& o = engine.CreateObject("Badge");
    o.GetTransform().SetParent(&canvas.GetTransform(), false);
    auto* rect = o.AddComponent<Engine::RectTransform>();
    // Anchors and pivot at (1, 1) pin the rectangle's top right corner to the canvas's. At 30 x 30
    // it covers x from 130 to 160 and the top 30 rows, so (150, 10) is inside and (10, 110), in
    // the opposite corner, is not.
    rect->anchorMin = rect->anchorMax = rect->pivot = {1.0f, 1.0f};
    rect->sizeDelta = {30.0f, 30.0f};
    auto* image = o.AddComponent<Engine::Image>();
    image->color = {0.0f, 1.0f, 0.0f, 1.0f};
    Draw();
    glm::ivec4 inside = Pixel(Width - 10, 10);
    EXPECT_GT(inside.y, 200);
    EXPECT_LT(inside.x, 40);
    glm::ivec4 outside = Pixel(10, Height - 10);
    EXPECT_FALSE(outside.y > 200 && outside.x < 40);
}

TEST_F(GlRendererTest, TextDrawsGlyphs)
{
    Engine::Canvas& canvas = MakeCanvas();
    Engine::SceneObject& o = engine.CreateObject("Label");
    o.GetTransform().SetParent(&canvas.GetTransform(), false);
    o.AddComponent<Engine::RectTransform>()->Stretch();
    auto* text = o.AddComponent<Engine::Text>();
    text->text = "WWW";
    text->fontSize = 60.0f;
    text->color = {0.0f, 0.0f, 0.0f, 1.0f};
    Draw();
    int dark = 0;
    // Samples 60 rows by 60 columns, 3600 points, so the check asks for under 3% of them to be
    // dark. This avoids depending on exact glyph shapes.
    for (int y = 30; y < 90; ++y)
        for (int x = 20; x < 140; x += 2)
            dark += Pixel(x, y).x < 60 ? 1 : 0;
    EXPECT_GT(dark, 100) << "black glyph pixels over the sky";
}

TEST_F(GlRendererTest, SkyColourTurnsWithItsRotation)
{
    auto* sky = engine.CreateObject("Sky").AddComponent<Engine::SkyBox>();
    Draw();
    glm::ivec4 before = Pixel(Width / 2, Height / 2);
    sky->material->SetFloat("_Rotation", 150.0f);
    Draw();
    glm::ivec4 after = Pixel(Width / 2, Height / 2);
    EXPECT_NE(before, after);
}
} // namespace

namespace
{
TEST_F(GlRendererTest, TheMainCameraDecidesTheView)
{
    auto* box = engine.CreateObject("Box").AddComponent<Engine::MeshRenderer>();
    box->color = {1.0f, 0.0f, 0.0f, 1.0f};
    box->GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
    Draw();
    EXPECT_LT(Pixel(Width / 2, Height / 2).x, 250) << "the fixed test view sees the box small and far";

    Engine::SceneObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.SetTag(Engine::Camera::MainCameraTag);
    cameraObject.AddComponent<Engine::Camera>();
    // Turned away from the box: the centre shows sky.
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, 18.0f});
    // From z = 18 the box at z = 20 lies 2 units ahead along +z; half a turn about the vertical
    // axis puts it behind the camera.
    cameraObject.GetTransform().SetRotation(Engine::Math::Euler(0.0f, 180.0f, 0.0f));
    // The camera's pose reaches the render world's view during a step, so each turn needs one
    // before the next Draw.
    engine.Step(1.0f / 60.0f);
    Draw();
    glm::ivec4 away = Pixel(Width / 2, Height / 2);
    EXPECT_FALSE(away.x > 180 && away.y < 40);
    cameraObject.GetTransform().SetRotation(Engine::Math::Euler(0.0f, 0.0f, 0.0f));
    engine.Step(1.0f / 60.0f);
    Draw();
    glm::ivec4 facing = Pixel(Width / 2, Height / 2);
    EXPECT_GT(facing.x, 180);
    EXPECT_LT(facing.y, 40);
}
} // namespace

namespace
{
// Memory in use in MB. Under AddressSanitizer, the bytes its allocator has
// handed out and not had back (the driver allocates through it too): freed
// blocks wait in its quarantine, which would hide a leak in the resident
// size. Elsewhere the resident size from the kernel's count of pages.
double MegabytesInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
    std::ifstream statm("/proc/self/statm");
    // The first two fields of statm are the total and the resident size, both in pages, so the
    // first is read only to get past it.
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
#endif
}

// Offscreen runs (screenshots, tests) never swap buffers; the frames must
// still reach the driver each time, or its queued work grows without end.
TEST(GlRendererOffscreen, FramesThatAreNotPresentedKeepMemoryFlat)
{
    auto window = Engine::Window::Create({"test", 640, 360, true, false, false});
    if (!window)
        GTEST_SKIP() << "no OpenGL context on this machine";
    Engine::Engine engine{1};
    Engine::GlRenderer renderer(window.get());
    ASSERT_TRUE(renderer.IsReady());
    renderer.present = false;
    auto& world = Engine::RenderWorld::Of(engine);
    world.view.eye = {0.0f, 0.0f, -8.0f};
    world.view.view = glm::lookAtLH(world.view.eye, glm::vec3(0.0f), glm::vec3(0, 1, 0));
    world.view.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 640.0f / 360.0f, 0.1f, 100.0f);
    world.view.valid = true;
    engine.CreateObject("Sky").AddComponent<Engine::SkyBox>();
    for (int i = 0; i < 40; ++i)
    {
        Engine::SceneObject& box = engine.CreateObject("Box");
        // Lays the boxes out 8 across and 5 high, with depths cycling through 0, 1 and 2. The
        // last, i = 39, stands at (3, 2, 0).
        box.GetTransform().SetPosition({float(i % 8) - 4.0f, float(i / 8) - 2.0f, float(i % 3)});
        box.AddComponent<Engine::MeshRenderer>()->color = {1.0f, 0.2f, 0.1f, 1.0f};
    }

    // The first frames may fill caches and buffers once; running them before the baseline keeps
    // that out of the measured growth.
    for (int frame = 0; frame < 60; ++frame)
        renderer.Run(engine);
    const double warm = MegabytesInUse();
    for (int frame = 0; frame < 400; ++frame)
        renderer.Run(engine);
    // The limit works out at about 0.1 MB a frame, so a small one-off allocation passes while a
    // steady build-up does not.
    EXPECT_LT(MegabytesInUse() - warm, 40.0) << "MB grown over 400 frames";
}
} // namespace
