/*
 * Checks how an input handler turns a scripted finger into readings: movement since the press,
 * movement since the last frame, that movement as a share of the screen's height, and whether a
 * finger is down. A test queues pointer actions first and then steps the engine; the script
 * advances by one frame of action per step, so the number of steps decides which action the
 * readings belong to. The parameterised cases cover the filter that keeps sudden horizontal jumps
 * out of the height-scaled reading.
 */
#include "game/combat/InputHandler.h"

#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

namespace
{
// Chosen so that shares are easy to read: 25 pixels of movement become 0.025.
constexpr float ScreenHeight = 1000.0f;

// An input handler fed by a scripted pointer, sampling from the first frame,
// on a window 1000 pixels high.
class InputHandlerTest : public TestWorld
{
protected:
    InputHandlerTest() : input(engine.AddSystem<Engine::Input>(Engine::FramePhase::Input))
    {
        input.SetSource(&pointer);
        Engine::UiSystem::Of(engine).screenSize = {600.0f, ScreenHeight};
        // Reset before the handler is created and again after it is destroyed, so that no test
        // meets the instance of another.
        Controls::InputHandler::ResetInstance();
        handler = &CreateWith<Controls::InputHandler>("Input");
        handler->Toggle(true);
    }
    ~InputHandlerTest() override
    {
        DestroyAllObjects();
        Controls::InputHandler::ResetInstance();
    }

    void ExpectAllZero(const char* when) const
    {
        EXPECT_EQ(handler->Delta(), glm::vec3(0.0f)) << when;
        EXPECT_EQ(handler->Direction(), glm::vec3(0.0f)) << when;
        EXPECT_EQ(handler->AutoDirection(), glm::vec3(0.0f)) << when;
        EXPECT_FALSE(handler->InputOn()) << when;
    }

    Engine::Input& input;
    Engine::ScriptedPointer pointer;
    Controls::InputHandler* handler = nullptr;
};

TEST_F(InputHandlerTest, PressAndReleaseInConsecutiveFramesLeaveNothingBehind)
{
    // Two queued actions for two frames: a press that lasts a single frame must still be seen, and
    // must still be cleared.
    pointer.Press({100, 100}).Release();
    Step();
    EXPECT_TRUE(handler->InputOn()) << "the press frame is seen";
    Step();
    ExpectAllZero("after the release");
    Step(3);
    ExpectAllZero("frames later");
}

TEST_F(InputHandlerTest, DragReportsMovementSincePressSinceLastFrameAndOnTheAxes)
{
    // Five frames in all: the press, two drags of (25, -10) each, a still hold and the release.
    pointer.Press({100, 100}).DragTo({150, 80}, 2).Hold(1).Release();
    Step();
    EXPECT_EQ(handler->Delta(), glm::vec3(0.0f));
    EXPECT_EQ(handler->AutoDirection(), glm::vec3(0.0f));

    Step();
    EXPECT_EQ(handler->Delta(), glm::vec3(25, -10, 0));
    EXPECT_EQ(handler->Direction(), glm::vec3(25, -10, 0));
    EXPECT_FLOAT_EQ(handler->AutoDirection().x, 0.025f) << "in screen heights";
    EXPECT_FLOAT_EQ(handler->AutoDirection().y, -0.01f);

    Step();
    EXPECT_EQ(handler->Delta(), glm::vec3(50, -20, 0)) << "measured from where the press began";
    EXPECT_EQ(handler->Direction(), glm::vec3(25, -10, 0)) << "measured from the previous frame";

    Step();
    EXPECT_EQ(handler->Direction(), glm::vec3(0.0f)) << "a held, still finger";
    EXPECT_EQ(handler->AutoDirection(), glm::vec3(0.0f));
    EXPECT_TRUE(handler->InputOn());

    Step();
    ExpectAllZero("after the release");
}

// One frame's horizontal movement after a frame of `before` pixels, against
// the jump rule: more than a fifth of the screen's height (200 pixels here)
// and more than four times the frame before.
struct DisplacementCase
{
    const char* name;
    float before; // pixels in the frame before
    float dx;     // pixels in the tested frame
    bool avoidLargeDisplacements;
    bool accepted;
};

class LargeDisplacementTest : public InputHandlerTest, public ::testing::WithParamInterface<DisplacementCase>
{
};

TEST_P(LargeDisplacementTest, KeepsOrTakesTheFrame)
{
    const DisplacementCase& c = GetParam();
    handler->avoidLargeDisplacements = c.avoidLargeDisplacements;
    // Frame 1 presses, frame 2 moves by `before` and frame 3 by `dx`. The vertical steps of 10 and
    // 20 differ, so a kept reading can be told from a new one.
    pointer.Press({200, 200})
        .DragTo({200 + c.before, 210}, 1)
        .DragTo({200 + c.before + c.dx, 230}, 1)
        .Release();
    Step(2);
    const glm::vec3 previous = handler->AutoDirection();
    // The frame before must itself have been taken, or the later comparison would mean nothing.
    // Even -180 from rest passes, being under 200 pixels.
    ASSERT_FLOAT_EQ(previous.x, c.before / ScreenHeight);
    ASSERT_FLOAT_EQ(previous.y, 10.0f / ScreenHeight);

    Step();
    if (c.accepted)
    {
        EXPECT_FLOAT_EQ(handler->AutoDirection().x, c.dx / ScreenHeight);
        EXPECT_FLOAT_EQ(handler->AutoDirection().y, 20.0f / ScreenHeight);
    }
    else
    {
        EXPECT_EQ(handler->AutoDirection(), previous) << "vertical included";
    }
    EXPECT_EQ(handler->Direction(), glm::vec3(c.dx, 20, 0)) << "only the view's input is filtered";
}

// Both parts of the rule must hold for a drop: 201 after 30 exceeds 200 and 4 * 30 = 120, so it is
// dropped, while 400 after 100 only equals 4 * 100 and is taken. Signs do not matter, so -300
// after -30 is dropped too.
INSTANTIATE_TEST_SUITE_P(Cases, LargeDisplacementTest,
                         ::testing::Values(DisplacementCase{"ExactlyTheLimit", 30, 200, true, true},
                                           DisplacementCase{"JumpFromASlowDrag", 30, 201, true, false},
                                           DisplacementCase{"JumpToTheLeft", -30, -300, true, false},
                                           DisplacementCase{"JumpFromRest", 0, 400, true, false},
                                           DisplacementCase{"SwipeSpeedingUp", 100, 400, true, true},
                                           DisplacementCase{"SwipeSlowingDown", -180, -150, true, true},
                                           DisplacementCase{"FilterOff", 0, 400, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// 400 pixels from rest would be dropped if they were horizontal; vertical movement alone does not
// trigger the rule.
TEST_F(InputHandlerTest, ALargeVerticalMovementIsNotFiltered)
{
    pointer.Press({200, 200}).DragTo({200, 600}, 1).Release();
    Step(2);
    EXPECT_FLOAT_EQ(handler->AutoDirection().y, 0.4f);
}

TEST_F(InputHandlerTest, ChangesNothingWhileSwitchedOff)
{
    handler->Toggle(false);
    pointer.Press({100, 100}).DragTo({150, 120}, 2).Hold(2);
    // Three frames cover the press and both drags, so the finger is still down and the zeros
    // cannot come from a release.
    Step(3);
    ExpectAllZero("switched off mid-press");
    EXPECT_FALSE(handler->IsSampling());
}
} // namespace
