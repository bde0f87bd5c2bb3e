/*
 * Exercises the UI on a real engine with a scripted pointer: hit order, clicks, toggles, fill
 * amounts, anchoring, rotation and the events that handlers hear. Tests of events queue a gesture
 * on the pointer and then step frames, during which Input reads it and the event system passes it
 * on to widgets. Tests of geometry ask the rectangles or RaycastAll directly. The canvases take
 * the fixture's screen size as their reference, so canvas units equal pixels until a test changes
 * the screen.
 */
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Writes each pointer event it gets as "<object> <event>", with "+" when the
// button was held.
class PointerLog : public Engine::Component, public Engine::PointerHandler
{
public:
    explicit PointerLog(std::vector<std::string>& lines) : _lines(lines) {}
    void OnPointerDown(const Engine::PointerEvent& e) override { Write("down", e); }
    void OnPointerUp(const Engine::PointerEvent& e) override { Write("up", e); }
    void OnPointerEnter(const Engine::PointerEvent& e) override { Write("enter", e); }
    void OnPointerExit(const Engine::PointerEvent& e) override { Write("exit", e); }
    void OnPointerClick(const Engine::PointerEvent& e) override { Write("click", e); }
    void OnDrop(const Engine::PointerEvent& e) override { Write("drop", e); }

private:
    void Write(const char* what, const Engine::PointerEvent& e)
    {
        _lines.push_back(GetName() + " " + what + (e.pressed ? "+" : ""));
    }
    // Held by reference so that several handlers can write to one list, which shows the order of
    // events across objects. The list must be alive whenever an event is delivered.
    std::vector<std::string>& _lines;
};

class UiTest : public ::testing::Test
{
protected:
    UiTest()
        : input(engine.AddSystem<Engine::Input>(Engine::FramePhase::Input)), ui(Engine::UiSystem::Of(engine))
    {
        input.SetSource(&pointer);
        ui.screenSize = {1080.0f, 1920.0f};
        events = engine.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
    }

    Engine::Canvas& MakeCanvas(int order)
    {
        Engine::SceneObject& o = engine.CreateObject("Canvas");
        o.AddComponent<Engine::RectTransform>();
        auto* canvas = o.AddComponent<Engine::Canvas>();
        canvas->sortingOrder = order;
        canvas->referenceResolution = {1080.0f, 1920.0f};
        return *canvas;
    }

    // A 200x200 image at the centre of its parent.
    Engine::Image& MakeImage(Engine::Component& parent, const char* name)
    {
        Engine::SceneObject& o = engine.CreateObject(name);
        o.GetTransform().SetParent(&parent.GetTransform(), false);
        auto* rect = o.AddComponent<Engine::RectTransform>();
        // Only the size is set; the centring comes from the RectTransform defaults. On the
        // fixture's screen, directly under a canvas, the image covers x 440 to 640 and y 860 to
        // 1060.
        rect->sizeDelta = {200.0f, 200.0f};
        return *o.AddComponent<Engine::Image>();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0f / 60.0f);
    }

    // Must stay above input and ui: members are initialised in declaration order, and both
    // references are taken from this engine.
    Engine::Engine engine{1};
    Engine::Input& input;
    Engine::UiSystem& ui;
    Engine::ScriptedPointer pointer;
    Engine::EventSystem* events = nullptr;
};

TEST_F(UiTest, RaycastPicksTheTopMostReceivingWidget)
{
    Engine::Canvas& low = MakeCanvas(0);
    Engine::Canvas& high = MakeCanvas(5);
    Engine::Image& under = MakeImage(low, "Under");
    Engine::Image& over = MakeImage(high, "Over");
    // Made last but on the lower canvas, which separates the two rules: the canvas with order 5
    // still beats it, while within its own canvas it beats the earlier sibling.
    Engine::Image& later = MakeImage(low, "LaterSibling");
    Frames(1);

    std::vector<Engine::UiRaycastResult> hits;
    events->RaycastAll({540.0f, 960.0f}, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].graphic, &over);
    EXPECT_EQ(hits[1].graphic, &later) << "a later sibling is drawn on top of an earlier one";
    EXPECT_EQ(hits[2].graphic, &under);

    // Two ways to drop out of the hits: no longer being a raycast target, and being inactive. Both
    // must count at once, as no frame is stepped before the next raycast.
    over.raycastTarget = false;
    later.GetSceneObject().SetActive(false);
    events->RaycastAll({540.0f, 960.0f}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].graphic, &under);

    // The vector still holds the last hit, so finding it empty also shows that RaycastAll clears
    // old results on a miss.
    events->RaycastAll({10.0f, 10.0f}, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(UiTest, ClickReachesTheButtonAndADisabledEventSystemDropsIt)
{
    Engine::Canvas& canvas = MakeCanvas(0);
    Engine::Image& image = MakeImage(canvas, "Button");
    auto* button = image.GetSceneObject().AddComponent<Engine::Button>();
    int clicks = 0;
    auto connection = button->onClick.Subscribe([&] { ++clicks; });

    pointer.Tap({540.0f, 960.0f});
    Frames(3);
    EXPECT_EQ(clicks, 1);

    // From here on each block changes one condition and the next one restores it, so a missing
    // click has a single cause.
    events->SetEnabled(false);
    pointer.Tap({540.0f, 960.0f});
    Frames(3);
    EXPECT_EQ(clicks, 1);

    events->SetEnabled(true);
    button->interactable = false;
    pointer.Tap({540.0f, 960.0f});
    Frames(3);
    EXPECT_EQ(clicks, 1);

    button->interactable = true;
    // The press lands on the button, but the drag ends at (10, 10), outside its x 440 to 640 and y
    // 860 to 1060, before the release.
    pointer.Press({540.0f, 960.0f}).DragTo({10.0f, 10.0f}, 2).Release();
    Frames(5);
    EXPECT_EQ(clicks, 1) << "released away from the button: no click";
}

TEST_F(UiTest, ToggleFlipsAndReportsItsValue)
{
    Engine::Canvas& canvas = MakeCanvas(0);
    Engine::Image& image = MakeImage(canvas, "Toggle");
    auto* toggle = image.GetSceneObject().AddComponent<Engine::Toggle>();
    std::vector<bool> values;
    auto connection = toggle->onValueChanged.Subscribe([&](bool v) { values.push_back(v); });
    pointer.Tap({540.0f, 960.0f}).Hold(1).Tap({540.0f, 960.0f});
    Frames(6);
    // A new toggle starts on, which is why the first tap reports false and the second true.
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    // The second tap left the toggle on, so this really changes the value; the list staying at two
    // entries shows that the listener was not called.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(UiTest, FillAmountClamps)
{
    Engine::Canvas& canvas = MakeCanvas(0);
    Engine::Image& image = MakeImage(canvas, "Bar");
    // Covers a value below the range, one inside it, the upper edge and one above. Naming
    // std::pair once gives the bare braces after it their type.
    for (auto [in, out] : {std::pair{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {7.0f, 1.0f}})
    {
        image.SetFillAmount(in);
        EXPECT_FLOAT_EQ(image.GetFillAmount(), out) << in;
    }
}

TEST_F(UiTest, AnchorsPlaceWidgetsInPortraitAndLandscape)
{
    Engine::Canvas& canvas = MakeCanvas(0);
    Engine::Image& image = MakeImage(canvas, "Corner");
    auto* rect = image.GetSceneObject().GetComponent<Engine::RectTransform>();
    // Anchors and pivot at (1, 1) tie the image's max corner to that of the screen, so the offset
    // of -20 becomes a margin that grows and shrinks with the canvas scale.
    rect->anchorMin = rect->anchorMax = {1.0f, 1.0f};
    rect->pivot = {1.0f, 1.0f};
    rect->anchoredPosition = {-20.0f, -20.0f};

    struct Case
    {
        glm::vec2 screen;
        float scale;
    };
    // At half size the scale is 0.5, so the margin is 10 and the max corner lies at (530, 950). In
    // landscape the scale is 1, although the width ratio is about 1.78 and the height ratio about
    // 0.56, so neither side alone sets it.
    for (Case c :
         {Case{{1080.0f, 1920.0f}, 1.0f}, Case{{540.0f, 960.0f}, 0.5f}, Case{{1920.0f, 1080.0f}, 1.0f}})
    {
        // No frame is stepped after this, so GetScreenRect has to work from the current screen
        // size and not from an earlier layout.
        ui.screenSize = c.screen;
        Engine::Rect r = rect->GetScreenRect();
        EXPECT_NEAR(r.Max().x, c.screen.x - 20.0f * c.scale, 0.01f) << c.screen.x;
        EXPECT_NEAR(r.Max().y, c.screen.y - 20.0f * c.scale, 0.01f) << c.screen.x;
        EXPECT_NEAR(r.Width(), 200.0f * c.scale, 0.01f) << c.screen.x;
    }
}
} // namespace

namespace
{
// A bar turned a quarter turn stands upright: hits follow the turned shape,
// a child turns with it about the bar's pivot, and the bounds cover it.
TEST_F(UiTest, ATurnedRectangleIsHitWhereItIsDrawn)
{
    Engine::Canvas& canvas = MakeCanvas(0);
    Engine::Image& bar = MakeImage(canvas, "Bar");
    auto* barRect = bar.GetRect();
    barRect->sizeDelta = {400.0f, 40.0f};
    Engine::Image& tip = MakeImage(bar, "Tip");
    tip.GetRect()->sizeDelta = {20.0f, 20.0f};
    tip.GetRect()->anchoredPosition = {150.0f, 0.0f};
    Frames(1);
    const float scale = canvas.ScaleFactor();
    const glm::vec2 centre{540.0f, 960.0f};
    // The same distance on both axes: the unturned bar reaches 200 units sideways but only 20
    // upwards, so the first point is inside and the second outside. The quarter turn swaps them.
    const glm::vec2 along = glm::vec2(150.0f, 0.0f) * scale, across = glm::vec2(0.0f, 150.0f) * scale;
    EXPECT_TRUE(barRect->ContainsScreenPoint(centre + along));
    EXPECT_FALSE(barRect->ContainsScreenPoint(centre + across));

    barRect->SetRotation(90.0f);
    EXPECT_NEAR(barRect->GetRotation(), 90.0f, 1e-3f);
    std::vector<Engine::UiRaycastResult> hits;
    // Half the distance, 75 units, keeps clear of the tip, which covers 140 to 160 along the bar,
    // so the bar must be the only hit.
    events->RaycastAll(centre + across * 0.5f, hits);
    ASSERT_EQ(hits.size(), 1u) << "the turned bar now reaches up";
    EXPECT_EQ(hits[0].graphic, &bar);
    events->RaycastAll(centre + along * 0.5f, hits);
    EXPECT_TRUE(hits.empty()) << "and no longer sideways";
    EXPECT_TRUE(tip.GetRect()->ContainsScreenPoint(centre + across)) << "the child turns with its parent";
    EXPECT_FALSE(tip.GetRect()->ContainsScreenPoint(centre + along));

    // The bounds are the upright box around the turned shape: 400 x 40 becomes 40 x 400, and the
    // centre stays put because the bar turns about its middle.
    const Engine::Rect bounds = barRect->GetScreenRect();
    EXPECT_NEAR(bounds.Width(), 40.0f * scale, 0.01f);
    EXPECT_NEAR(bounds.Height(), 400.0f * scale, 0.01f);
    EXPECT_NEAR(bounds.Center().x, centre.x, 0.01f);
}

TEST_F(UiTest, ChangingASortingOrderRestacksTheCanvases)
{
    Engine::Canvas& a = MakeCanvas(0);
    Engine::Canvas& b = MakeCanvas(5);
    Engine::Image& underA = MakeImage(a, "A");
    MakeImage(b, "B");
    // Lifts the first canvas from below the second (0 against 5) to above it (10 against 5) once
    // both hold images; an order fixed at creation would fail here.
    a.sortingOrder = 10;
    std::vector<Engine::UiRaycastResult> hits;
    events->RaycastAll({540.0f, 960.0f}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].graphic, &underA);
}
// What a widget needs to act only while a finger is on it: whether the
// button is held with each event, and word of a lift over it when the press
// began elsewhere.
TEST_F(UiTest, HandlersHearWhetherThePointerIsPressedAndOfALiftOverThem)
{
    Engine::Canvas& canvas = MakeCanvas(0);
    std::vector<std::string> heard;
    Engine::Image& left = MakeImage(canvas, "A");
    left.GetSceneObject().GetComponent<Engine::RectTransform>()->anchoredPosition = {-300.0f, 0.0f};
    left.GetSceneObject().AddComponent<PointerLog>(heard);
    Engine::Image& right = MakeImage(canvas, "B");
    right.GetSceneObject().GetComponent<Engine::RectTransform>()->anchoredPosition = {300.0f, 0.0f};
    right.GetSceneObject().AddComponent<PointerLog>(heard);
    // A is centred at 540 - 300 = 240 and covers x 140 to 340, B is centred at 840 and covers 740
    // to 940, so 540 lies over neither.
    const glm::vec2 onA{240.0f, 960.0f}, onB{840.0f, 960.0f}, between{540.0f, 960.0f};

    pointer.DragTo(onA, 1).Hold(1).DragTo(between, 1).Hold(1);
    Frames(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"A enter", "A exit"})) << "hovering";

    // Clearing the list does not move the pointer: each gesture starts where the last one ended.
    // This one starts between the two, so its first event is entering A.
    heard.clear();
    // A took the press, so it hears the lift even with the pointer over B, but gets no click. B
    // hears only a drop, and "A up" has no "+" because the button is no longer held by then.
    pointer.Press(onA).Hold(1).DragTo(onB, 1).Hold(1).Release().Hold(1);
    Frames(6);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"A enter+", "A down+", "A exit+", "B enter+", "A up", "B drop"}))
        << "pressed on A, slid onto B and lifted there";

    heard.clear();
    // The pointer leaves B before the press, hence "B exit" without "+". The press hits no
    // handler, so nobody hears down, up or click.
    pointer.DragTo(between, 1).Press(between).DragTo(onB, 1).DragTo(onA, 1).Release().Hold(1);
    Frames(6);
    EXPECT_EQ(heard, (std::vector<std::string>{"B exit", "B enter+", "B exit+", "A enter+", "A drop"}))
        << "pressed on nothing: the drop still reaches the handler under the lift";

    heard.clear();
    // The pointer is still over A from the last gesture, so no enter comes first. A lift on the
    // pressed object itself gives up and then click.
    pointer.Press(onA).Release().Hold(1);
    Frames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"A down+", "A up", "A click"}))
        << "no drop on the pressed one";
}
} // namespace
