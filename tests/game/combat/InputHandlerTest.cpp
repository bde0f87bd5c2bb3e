/*
 * Checks how the input handler turns pointer samples into three readings: movement since the
 * press, movement since the previous frame, and axis values at a tenth of the pixels. A scripted
 * pointer queues presses, drags and holds and plays them frame by frame, so each step gives one
 * sample to compare. Large horizontal jumps can be filtered out of the axes. The readings must be
 * zero after a release and while the handler is switched off.
 */
#include "game/combat/InputHandler.h"

#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

namespace
{
// An input handler fed by a scripted pointer, sampling from the first frame.
class InputHandlerTest : public TestWorld
{
protected:
    InputHandlerTest() : input(engine.AddSystem<Engine::Input>(Engine::FramePhase::Input))
    {
        input.SetSource(&pointer);
        // An instance left by an earlier test would still be registered, so it is cleared before
        // this handler is made.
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
    // The press plays in the first step and the release in the second, with no held frame between
    // them.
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
    // The drag covers (50, -20) in two frames, so each moves (25, -10). One still frame and the
    // release follow.
    pointer.Press({100, 100}).DragTo({150, 80}, 2).Hold(1).Release();
    Step();
    EXPECT_EQ(handler->Delta(), glm::vec3(0.0f));
    EXPECT_EQ(handler->AutoDirection(), glm::vec3(0.0f));

    Step();
    EXPECT_EQ(handler->Delta(), glm::vec3(25, -10, 0));
    EXPECT_EQ(handler->Direction(), glm::vec3(25, -10, 0));
    // The axes read a tenth of the frame's pixels: 25 gives 2.5 and -10 gives -1.
    EXPECT_FLOAT_EQ(handler->AutoDirection().x, 2.5f);
    EXPECT_FLOAT_EQ(handler->AutoDirection().y, -1.0f);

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

// One frame's horizontal movement against the largest accepted axis value (5).
struct DisplacementCase
{
    const char* name;
    float dx; // pixels in one frame; the axis reads a tenth of it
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
    // The first drag moves (30, 10), which reads as axes (3, 1). The second moves (dx, 20), so the
    // vertical axis would read 2 if the frame is taken.
    pointer.Press({200, 200}).DragTo({230, 210}, 1).DragTo({230 + c.dx, 230}, 1).Release();
    // These steps play the press and the first drag; the frame under test is the next one.
    Step(2);
    const glm::vec3 previous = handler->AutoDirection();
    ASSERT_FLOAT_EQ(previous.x, 3.0f);
    ASSERT_FLOAT_EQ(previous.y, 1.0f);

    Step();
    if (c.accepted)
    {
        EXPECT_FLOAT_EQ(handler->AutoDirection().x, c.dx * 0.1f);
        EXPECT_FLOAT_EQ(handler->AutoDirection().y, 2.0f);
    }
    else
    {
        EXPECT_EQ(handler->AutoDirection(), previous) << "vertical included";
    }
    EXPECT_EQ(handler->Direction(), glm::vec3(c.dx, 20, 0)) << "only the axes are filtered";
}

// The limit is inclusive and works in both directions: 50 pixels read as 5 and pass, 60 read as 6
// and are refused. With the filter off the same 60 pass.
INSTANTIATE_TEST_SUITE_P(Cases, LargeDisplacementTest,
                         ::testing::Values(DisplacementCase{"ExactlyFive", 50, true, true},
                                           DisplacementCase{"MinusFive", -50, true, true},
                                           DisplacementCase{"AboveFive", 60, true, false},
                                           DisplacementCase{"BelowMinusFive", -60, true, false},
                                           DisplacementCase{"FilterOff", 60, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputHandlerTest, ALargeVerticalMovementIsNotFiltered)
{
    // 100 pixels in one frame read as 10, twice the horizontal limit, and still pass, because only
    // the horizontal axis is measured against it.
    pointer.Press({200, 200}).DragTo({200, 300}, 1).Release();
    Step(2);
    EXPECT_FLOAT_EQ(handler->AutoDirection().y, 10.0f);
}

TEST_F(InputHandlerTest, ChangesNothingWhileSwitchedOff)
{
    handler->Toggle(false);
    pointer.Press({100, 100}).DragTo({150, 120}, 2).Hold(2);
    // Plays the press and both drag frames, so the readings stay zero although the pointer is down
    // and moving.
    Step(3);
    ExpectAllZero("switched off mid-press");
    EXPECT_FALSE(handler->IsSampling());
}
} // namespace
