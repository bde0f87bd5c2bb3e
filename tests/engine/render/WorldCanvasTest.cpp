#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
constexpr int Width = 160, Height = 120;

// A camera 5 units behind the origin looking along +z, and a world-space
// canvas: a 1 x 0.5 unit red panel (100 x 50 canvas units at scale 0.01)
// filled from its left edge.
class WorldCanvasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& world = Engine::RenderWorld::Of(engine);
        world.view.eye = {0.0f, 0.0f, -5.0f};
        world.view.view = glm::lookAtLH(world.view.eye, glm::vec3(0.0f), glm::vec3(0, 1, 0));
        world.view.projection =
            glm::perspectiveLH_NO(glm::radians(60.0f), float(Width) / Height, 0.1f, 100.0f);
        world.view.valid = true;
        Engine::UiSystem::Of(engine).screenSize = {Width, Height};

        Engine::SceneObject& panel = engine.CreateObject("Panel");
        panel.GetTransform().SetLocalScale(glm::vec3(0.01f));
        panel.AddComponent<Engine::RectTransform>()->sizeDelta = {100.0f, 50.0f};
        canvas = panel.AddComponent<Engine::Canvas>();
        canvas->renderMode = Engine::CanvasRenderMode::WorldSpace;

        Engine::SceneObject& fillObject = engine.CreateObject("Fill", &panel.GetTransform());
        fillRect = fillObject.AddComponent<Engine::RectTransform>();
        fillRect->Stretch();
        fill = fillObject.AddComponent<Engine::Image>();
        fill->color = {1.0f, 0.0f, 0.0f, 1.0f};
        fill->type = Engine::ImageType::Filled;
        fill->fillMethod = Engine::FillMethod::Horizontal;
    }

    void TearDown() override { renderer.reset(); }

    bool OpenView()
    {
        window = Engine::Window::Create({"test", Width, Height, true, false, false});
        if (!window)
            return false;
        renderer = std::make_unique<Engine::GlRenderer>(window.get());
        return renderer->IsReady();
    }

    // Red at a point `x` pixels right of the screen centre, on its middle row.
    bool RedAt(int x)
    {
        renderer->Draw(engine, {Width, Height});
        std::vector<std::uint8_t> rgba;
        glm::ivec2 size;
        EXPECT_TRUE(renderer->ReadPixels(rgba, size));
        const std::size_t i = (static_cast<std::size_t>(Height / 2) * size.x + (Width / 2 + x)) * 4;
        return rgba[i] > 180 && rgba[i + 1] < 60 && rgba[i + 2] < 60;
    }

    Engine::Engine engine{1};
    Engine::Canvas* canvas = nullptr;
    Engine::RectTransform* fillRect = nullptr;
    Engine::Image* fill = nullptr;
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::GlRenderer> renderer;
};

// Canvas units lay out about the panel's own origin, not the screen.
TEST_F(WorldCanvasTest, LaysOutInItsOwnUnitsAboutItsOrigin)
{
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    EXPECT_EQ(canvas->GetSize(), glm::vec2(100.0f, 50.0f));
    EXPECT_EQ(fillRect->GetScreenRect(), Engine::Rect::FromMinMax({-50.0f, -25.0f}, {50.0f, 25.0f}));
}

// The pointer aims through a panel in the scene: it takes no UI hits, so it
// never blocks aiming or a button behind it.
TEST_F(WorldCanvasTest, TakesNoPointerHits)
{
    auto* events = engine.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
    std::vector<Engine::UiRaycastResult> hits;
    for (glm::vec2 point : {glm::vec2(0.0f), glm::vec2(Width / 2, Height / 2)})
    {
        events->RaycastAll(point, hits);
        EXPECT_TRUE(hits.empty());
    }
}

// At 5 units with a 60 degree view one unit is about 21 pixels: the panel
// sits where its object is, its fill runs from its left as seen by a camera
// looking along its +z, and a panel behind the eye draws nothing.
TEST_F(WorldCanvasTest, DrawsWhereItsObjectIsFacingTheRightWay)
{
    if (!OpenView())
        GTEST_SKIP() << "no OpenGL context on this machine";
    Engine::Transform& panel = canvas->GetTransform();
    EXPECT_TRUE(RedAt(0));
    EXPECT_TRUE(RedAt(-8));
    EXPECT_FALSE(RedAt(-20)) << "the panel is a unit wide";

    panel.SetPosition({1.0f, 0.0f, 0.0f});
    EXPECT_FALSE(RedAt(0));
    EXPECT_TRUE(RedAt(21));

    panel.SetPosition(glm::vec3(0.0f));
    fill->SetFillAmount(0.5f);
    EXPECT_TRUE(RedAt(-5)) << "filled from the left";
    EXPECT_FALSE(RedAt(5)) << "empty on the right";

    fill->SetFillAmount(1.0f);
    panel.SetPosition({0.0f, 0.0f, -10.0f});
    EXPECT_FALSE(RedAt(0)) << "behind the eye";
}

// A screen canvas (the HUD) draws over a panel in the scene.
TEST_F(WorldCanvasTest, TheScreenUiStaysOnTop)
{
    if (!OpenView())
        GTEST_SKIP() << "no OpenGL context on this machine";
    canvas->sortingOrder = 5;
    Engine::SceneObject& hud = engine.CreateObject("Hud");
    hud.AddComponent<Engine::RectTransform>();
    hud.AddComponent<Engine::Canvas>()->referenceResolution = {Width, Height};
    Engine::SceneObject& cover = engine.CreateObject("Cover", &hud.GetTransform());
    cover.AddComponent<Engine::RectTransform>()->Stretch();
    cover.AddComponent<Engine::Image>()->color = {0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_FALSE(RedAt(0));
}
} // namespace
