/*
 * Checks the query that tells whether the pointer is over a UI widget, using a bare engine, a
 * scripted pointer and one button on a canvas. Pointer moves are followed by an engine step before
 * the query, so the input has passed through a frame.
 */
#include "game/common/UIHelper.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace
{
TEST(UIHelperTest, TrueOnlyOverAWidgetOfAnEnabledEventSystem)
{
    Engine::Engine engine{1};
    auto& input = engine.AddSystem<Engine::Input>(Engine::FramePhase::Input);
    Engine::ScriptedPointer pointer;
    input.SetSource(&pointer);
    // Matches the canvas's reference resolution below, so canvas units and screen pixels agree and
    // (540, 960) is the centre of both.
    Engine::UiSystem::Of(engine).screenSize = {1080, 1920};
    EXPECT_FALSE(UI::Utils::UIHelper::IsPointerOverUIObject(engine)) << "no event system";

    auto* events = engine.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
    Engine::SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Engine::RectTransform>();
    canvas.AddComponent<Engine::Canvas>()->referenceResolution = {1080, 1920};
    Engine::SceneObject& button = engine.CreateObject("Button");
    button.GetTransform().SetParent(&canvas.GetTransform(), false);
    button.AddComponent<Engine::RectTransform>()->sizeDelta = {200, 200};
    button.AddComponent<Engine::Image>();

    pointer.Press({540, 960});
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(UI::Utils::UIHelper::IsPointerOverUIObject(engine));
    pointer.DragTo({20, 20});
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(UI::Utils::UIHelper::IsPointerOverUIObject(engine));
    // The pointer goes back over the button first, so the last false can come only from the
    // disabled event system.
    pointer.DragTo({540, 960});
    engine.Step(1.0f / 60.0f);
    events->SetEnabled(false);
    EXPECT_FALSE(UI::Utils::UIHelper::IsPointerOverUIObject(engine));
}
} // namespace
