/*
 * Drives the pointer widgets with a scripted finger and checks what they report and show. A test
 * queues gestures on the pointer and then runs frames with Step or StepSeconds, so expectations
 * must come after enough frames for the gesture to play out. CustomButton is judged by its four
 * events, DragArea by the alpha of its image, and DragAreaHolder by the direction it derives from
 * its two areas. A DragArea can be recorded like a button, because it is one.
 */
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/widgets/CustomButton.h"
#include "game/ui/widgets/DragArea.h"
#include "game/ui/widgets/DragAreaHolder.h"
#include "tests/game/ui/widgets/WidgetFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
using UI::CustomButton;
using UI::DragArea;
using UI::DragAreaHolder;

class PointerWidgetsTest : public WidgetFixture
{
protected:
    // Runs before the base destructor destroys the objects, so the holder's static instance is
    // already cleared when the scene is torn down.
    ~PointerWidgetsTest() override { DragAreaHolder::ResetInstance(); }

    // Writes each event of the button as its name.
    void Record(CustomButton& button, const std::string& name)
    {
        // The lambdas copy the name: callers pass a literal, and the temporary string made from it
        // is gone once Record returns.
        connections.push_back(
            button.OnButtonDown.Subscribe([this, name] { heard.push_back(name + " down"); }));
        connections.push_back(button.OnButtonUp.Subscribe([this, name] { heard.push_back(name + " up"); }));
        connections.push_back(
            button.OnButtonEnter.Subscribe([this, name] { heard.push_back(name + " enter"); }));
        connections.push_back(
            button.OnButtonExit.Subscribe([this, name] { heard.push_back(name + " exit"); }));
    }

    // The area is 200 pixels wide and `x` is measured from the screen centre, so 400 covers 840 to
    // 1040 and -400 covers 40 to 240. The image starts at alpha 0, the value a finished fade-out
    // must return to.
    DragArea& MakeArea(const char* name, float x)
    {
        Engine::Image& image = MakeImage(name, {x, 0.0f});
        image.SetAlpha(0.0f);
        auto* area = image.GetSceneObject().AddComponent<DragArea>();
        area->image = &image;
        return *area;
    }

    // Holds the events in the order they were raised, so a test can check order as well as
    // presence. Clear it between gestures.
    std::vector<std::string> heard;
    std::vector<Engine::Connection> connections;
};

TEST_F(PointerWidgetsTest, ButtonReportsPressReleaseEnterAndExitApart)
{
    Engine::Image& image = MakeImage("Scope");
    auto* button = image.GetSceneObject().AddComponent<CustomButton>();
    button->graphic = &image;
    Record(*button, "scope");

    // The release comes while the finger is still on the button, and the drag away follows with
    // nothing pressed, so the exit has to come last.
    pointer.Press(Centre).Hold(3).Release().Hold(1).DragTo(Away, 2).Hold(1);
    Step(12);
    EXPECT_EQ(heard, (std::vector<std::string>{"scope enter", "scope down", "scope up", "scope exit"}));

    // The finger was left at Away, so this press brings a new enter. Leaving while pressed puts
    // the exit before the up.
    heard.clear();
    pointer.Press(Centre).DragTo(Away, 2).Release().Hold(1);
    Step(8);
    EXPECT_EQ(heard, (std::vector<std::string>{"scope enter", "scope down", "scope exit", "scope up"}))
        << "a release away from the button still reaches the button that was pressed";

    // Turning interaction off clears the image's raycast target, so the tap does not even bring an
    // enter.
    heard.clear();
    button->ToggleInteractable(false);
    EXPECT_FALSE(image.raycastTarget);
    pointer.Tap(Centre).Hold(1);
    Step(5);
    EXPECT_TRUE(heard.empty()) << "no hits, no events";

    button->ToggleInteractable(true);
    button->ToggleVisibility(false);
    EXPECT_FALSE(image.IsEnabled());
    button->ToggleVisibility(true);
    EXPECT_TRUE(image.IsEnabled());
}

TEST_F(PointerWidgetsTest, DragAreaFadesInWhileHeldAndOutFromWhereItGot)
{
    DragArea& area = MakeArea("Right", 400.0f);
    Engine::Image& image = *area.image;
    Record(area, "right");
    const glm::vec2 onArea{940.0f, 960.0f};

    // 0.6 seconds is enough for a whole fade either way: up to 0.5 while held, then back to 0.
    pointer.Press(onArea);
    StepSeconds(0.6f);
    EXPECT_NEAR(image.GetAlpha(), 0.5f, 1e-4f);
    pointer.Release();
    StepSeconds(0.6f);
    EXPECT_NEAR(image.GetAlpha(), 0.0f, 1e-4f);

    // Released half-way through the fade-in: the fade-in stops and the fade
    // out starts from the alpha reached, not from the full one.
    pointer.DragTo(Away, 1).Hold(1).DragTo(onArea, 1);
    Step(4);
    pointer.Press(onArea);
    StepSeconds(0.2f);
    const float reached = image.GetAlpha();
    // The bounds make sure the release really interrupts a fade-in that has started and not
    // finished; otherwise the checks below would prove nothing.
    ASSERT_GT(reached, 0.05f);
    ASSERT_LT(reached, 0.45f);
    pointer.Release();
    Step(2);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 1u) << "only the fade-out runs";
    EXPECT_LT(image.GetAlpha(), reached);
    StepSeconds(0.6f);
    EXPECT_NEAR(image.GetAlpha(), 0.0f, 1e-4f);
    EXPECT_EQ(heard.front(), "right enter");
}

TEST_F(PointerWidgetsTest, HolderSaysWhichAreaIsHeldAndHidesTheOther)
{
    DragArea& left = MakeArea("Left", -400.0f);
    DragArea& right = MakeArea("Right", 400.0f);
    auto& holder = CreateWith<DragAreaHolder>("DragAreas");
    holder.leftArea = &left;
    holder.rightArea = &right;
    int enters = 0, ups = 0;
    auto enter = holder.OnAreaEnter.Subscribe([&] { ++enters; });
    auto up = holder.OnAreaUp.Subscribe([&] { ++ups; });
    Step();
    EXPECT_EQ(DragAreaHolder::Instance.Get(), &holder);

    struct Expect
    {
        // 1 means the right area is held, -1 the left and 0 neither.
        float direction;
        bool leftShown, rightShown;
    };
    auto check = [&](const char* when, Expect e)
    {
        EXPECT_EQ(holder.direction, e.direction) << when;
        EXPECT_EQ(left.GetSceneObject().IsActiveSelf(), e.leftShown) << when;
        EXPECT_EQ(right.GetSceneObject().IsActiveSelf(), e.rightShown) << when;
    };

    pointer.Press({940.0f, 960.0f}).Hold(1);
    Step(4);
    check("right held", {1.0f, false, true});
    EXPECT_EQ(enters, 1);

    // Sliding over to where the left area was: it is hidden, so nothing is held there.
    pointer.DragTo({540.0f, 960.0f}, 1).Hold(1);
    // At x = 540 the finger is over neither area, so the direction drops to 0 and both areas show
    // again although the finger is still down.
    Step(3);
    check("finger left the right area", {0.0f, true, true});
    pointer.DragTo({140.0f, 960.0f}, 1).Hold(1);
    Step(3);
    check("left held", {-1.0f, true, false});
    EXPECT_EQ(enters, 2);

    pointer.Release().Hold(1);
    Step(3);
    check("lifted", {0.0f, true, true});
    // Two areas were held in turn but the finger lifted once; sliding off an area is not reported
    // as an up.
    EXPECT_EQ(ups, 1);

    // Gone with the scene: the areas no longer call the holder.
    engine.Destroy(holder.GetSceneObject());
    Step();
    EXPECT_EQ(left.OnButtonEnter.ListenerCount(), 0u);
    EXPECT_EQ(right.OnButtonUp.ListenerCount(), 0u);
}
// The areas hold only while a pressed finger is over them, however it got
// there, and let go when it lifts wherever the press began.
TEST_F(PointerWidgetsTest, AreasHoldOnlyUnderAPressedFingerAndLetGoOnLift)
{
    DragArea& left = MakeArea("Left", -400.0f);
    DragArea& right = MakeArea("Right", 400.0f);
    // The HUD's full-screen press area, drawn under the edge areas.
    Engine::Image& play = MakeImage("PlayArea");
    play.GetSceneObject().GetComponent<Engine::RectTransform>()->sizeDelta = {1080.0f, 1920.0f};
    // First among its siblings, the play area is drawn beneath the edge areas, so they still get
    // the finger where they overlap it.
    play.GetSceneObject().GetTransform().SetSiblingIndex(0);
    play.GetSceneObject().AddComponent<CustomButton>();
    auto& holder = CreateWith<DragAreaHolder>("DragAreas");
    holder.leftArea = &left;
    holder.rightArea = &right;
    int ups = 0;
    auto up = holder.OnAreaUp.Subscribe([&] { ++ups; });
    Step();
    const glm::vec2 onRight{940.0f, 960.0f}, onLeft{140.0f, 960.0f};

    struct Case
    {
        const char* name;
        // A function, so that the gesture is queued when its case runs and not while the table is
        // being built.
        std::function<void()> script;
        int frames;          // the script's length, its last step included
        float heldDirection; // just before that last step
    };
    const Case cases[] = {
        {"pressed in the play area, slid in, lifted there",
         [&] { pointer.Press(Centre).Hold(1).DragTo(onRight, 3).Hold(3).Release(); }, 8, 1.0f},
        {"hovered without a press", [&] { pointer.DragTo(onRight, 3).Hold(3).DragTo(Centre, 1); }, 7, 0.0f},
        {"hovered, then pressed on the area",
         [&] { pointer.DragTo(onLeft, 2).Hold(3).Press(onLeft).Hold(1).Release(); }, 7, -1.0f},
        {"pressed on the area, slid off onto the other, lifted there",
         [&] { pointer.Press(onRight).Hold(1).DragTo(onLeft, 4).Hold(1).Release(); }, 8, -1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int upsBefore = ups;
        c.script();
        // Stops just short of the script's last step to see the held state; the three frames after
        // it play that step and let the holder settle.
        Step(c.frames - 1);
        EXPECT_EQ(holder.direction, c.heldDirection) << "just before the last step";
        Step(3);
        EXPECT_EQ(holder.direction, 0.0f) << "after it";
        EXPECT_FALSE(left.IsHeld());
        EXPECT_FALSE(right.IsHeld());
        EXPECT_TRUE(left.GetSceneObject().IsActiveSelf() && right.GetSceneObject().IsActiveSelf());
        EXPECT_EQ(ups - upsBefore, c.heldDirection != 0.0f ? 1 : 0) << "one lift reported per held press";
        StepSeconds(0.6f);
        EXPECT_NEAR(left.image->GetAlpha(), 0.0f, 1e-4f);
        EXPECT_NEAR(right.image->GetAlpha(), 0.0f, 1e-4f);
        // The cases share one world, so the finger is parked off both areas before the next one
        // starts.
        pointer.DragTo(Away, 1);
        Step(2);
    }

    // Hidden under a resting finger (the screen goes), the area hears no lift.
    pointer.Press(onRight).Hold(2);
    Step(3);
    ASSERT_EQ(holder.direction, 1.0f);
    // The parent is the canvas, so this hides both areas at once. No frame runs before the next
    // check: the hold must end within the SetActive call itself.
    right.GetSceneObject().GetTransform().GetParent()->GetSceneObject().SetActive(false);
    EXPECT_EQ(holder.direction, 0.0f) << "let go when hidden";
    right.GetSceneObject().GetTransform().GetParent()->GetSceneObject().SetActive(true);
    pointer.Release();
    Step(2);
    EXPECT_EQ(holder.direction, 0.0f);
}
} // namespace
