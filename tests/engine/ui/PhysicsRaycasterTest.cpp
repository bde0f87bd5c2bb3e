/*
 * Plays scripted taps through the input system, the event system and a physics raycaster on the
 * main camera, and counts the clicks that reach a component beside a box collider. The fixture
 * builds that chain, and the test then covers the box with a UI panel, hides the panel, and
 * switches the raycaster off and on. The click count is never cleared, so each expectation builds
 * on the taps before it.
 */
#include "engine/ui/PhysicsRaycaster.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace
{
// Counts the clicks its object gets.
class ClickCounter final : public Engine::Component, public Engine::PointerHandler
{
public:
    void OnPointerClick(const Engine::PointerEvent&) override { ++clicks; }
    int clicks = 0;
};

// A camera at the origin looking up +z at a box 10 m ahead, with the pointer
// and the UI's event system.
class PhysicsRaycasterTest : public ::testing::Test
{
protected:
    PhysicsRaycasterTest() : input(engine.AddSystem<Engine::Input>(Engine::FramePhase::Input))
    {
        input.SetSource(&pointer);
        // The UI, the camera target and later the canvas all use 1080 x 1920, so (540, 960) is the
        // centre for all three.
        Engine::UiSystem::Of(engine).screenSize = {1080.0f, 1920.0f};
        engine.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
        Engine::SceneObject& view = engine.CreateObject("Camera");
        view.SetTag(Engine::Camera::MainCameraTag);
        view.AddComponent<Engine::Camera>()->SetTargetSize(1080, 1920);
        raycaster = view.AddComponent<Engine::PhysicsRaycaster>();
        Engine::SceneObject& box = engine.CreateObject("Box");
        box.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
        box.AddComponent<Engine::BoxCollider>();
        target = box.AddComponent<ClickCounter>();
    }

    // Queues the tap and steps three frames, so the press and the release have both been played
    // before the caller reads the count.
    void Tap(glm::vec2 at)
    {
        pointer.Tap(at);
        for (int i = 0; i < 3; ++i)
            engine.Step(1.0f / 60.0f);
    }

    // Must stay above input: members are initialised in declaration order, and input is bound to a
    // system added to this engine.
    Engine::Engine engine{1};
    Engine::Input& input;
    Engine::ScriptedPointer pointer;
    Engine::PhysicsRaycaster* raycaster = nullptr;
    ClickCounter* target = nullptr;
};

TEST_F(PhysicsRaycasterTest, ATapOnACollidersPictureClicksItsObjectUnlessTheUiIsOverIt)
{
    engine.Step(1.0f / 60.0f);
    Tap({540.0f, 960.0f});
    EXPECT_EQ(target->clicks, 1);
    Tap({100.0f, 200.0f});
    EXPECT_EQ(target->clicks, 1) << "beside the box";

    // A widget over the box takes the tap.
    Engine::SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Engine::RectTransform>();
    canvas.AddComponent<Engine::Canvas>()->referenceResolution = {1080.0f, 1920.0f};
    Engine::SceneObject& panel = engine.CreateObject("Panel");
    panel.GetTransform().SetParent(&canvas.GetTransform(), false);
    // The canvas scale is 1 here, so the centred panel covers x 340 to 740 and y 760 to 1160, with
    // the tap at (540, 960) inside it.
    panel.AddComponent<Engine::RectTransform>()->sizeDelta = {400.0f, 400.0f};
    panel.AddComponent<Engine::Image>();
    Tap({540.0f, 960.0f});
    EXPECT_EQ(target->clicks, 1);

    // Without a raycaster the world gets no pointer events.
    panel.SetActive(false);
    // The panel is hidden first, so only the disabled raycaster can explain the missing click; the
    // last tap, with it enabled again, brings the count to 2.
    raycaster->SetEnabled(false);
    Tap({540.0f, 960.0f});
    EXPECT_EQ(target->clicks, 1);
    raycaster->SetEnabled(true);
    Tap({540.0f, 960.0f});
    EXPECT_EQ(target->clicks, 2);
}
} // namespace
