/*
 * Drives Input one engine step at a time and compares what a script would read in each frame.
 * Events come from a ScriptedPointer set as the source or are pushed straight into Input, and take
 * effect when the engine steps. Play joins the frames into one string, so a whole press can be
 * compared at once.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/input/ScriptedPointer.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
// One frame of the primary pointer as a game script would read it.
std::string Frame(const Engine::Input& in)
{
    // A press frame reads "DH-", a held frame "-H-" and a release frame "--U".
    std::string s;
    s += in.GetMouseButtonDown(0) ? 'D' : '-';
    s += in.GetMouseButton(0) ? 'H' : '-';
    s += in.GetMouseButtonUp(0) ? 'U' : '-';
    return s;
}

class InputTest : public ::testing::Test
{
protected:
    InputTest() : input(engine.AddSystem<Engine::Input>(Engine::FramePhase::Input))
    {
        input.SetSource(&pointer);
    }

    std::string Play(int frames)
    {
        std::string out;
        for (int i = 0; i < frames; ++i)
        {
            engine.Step(1.0f / 60.0f);
            out += Frame(input);
            out += ' ';
        }
        return out;
    }

    // Must stay declared before input, which the constructor binds to a system added to this
    // engine.
    Engine::Engine engine{1};
    Engine::Input& input;
    Engine::ScriptedPointer pointer;
};

TEST_F(InputTest, PressAndReleaseInConsecutiveFrames)
{
    pointer.Press({10, 10}).Release();
    EXPECT_EQ(Play(3), "DH- --U --- ");
}

TEST_F(InputTest, HoldAndDragReportMovementOnTheAxes)
{
    pointer.Press({100, 100}).DragTo({150, 80}, 2).Hold(1).Release();
    EXPECT_EQ(Play(1), "DH- ");
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f) << "the press itself is no movement";
    EXPECT_EQ(Play(1), "-H- ");
    // The drag covers 50 by -20 in two frames, so 25 by -10 in this one; the axes report a tenth
    // of that.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 2.5f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -1.0f);
    EXPECT_EQ(Play(1), "-H- ");
    EXPECT_EQ(input.MousePosition(), glm::vec2(150, 80));
    EXPECT_EQ(Play(3), "-H- --U --- ");
    EXPECT_FLOAT_EQ(input.GetAxis("Unknown"), 0.0f);
}

TEST_F(InputTest, ReleaseInTheSameFrameAsThePressIsSeenOneFrameLater)
{
    input.Push({Engine::InputEvent::Kind::PointerDown, 0, {5, 5}});
    input.Push({Engine::InputEvent::Kind::PointerUp, 0, {5, 5}});
    // Both events arrive before one step, yet the release waits a frame so that the press can be
    // seen as held.
    EXPECT_EQ(Play(3), "DH- --U --- ");
}

TEST_F(InputTest, KeysHaveDownHeldAndUp)
{
    pointer.PressKey(Engine::KeyCode::Space).Hold(1).ReleaseKey(Engine::KeyCode::Space);
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(input.GetKeyDown(Engine::KeyCode::Space));
    EXPECT_TRUE(input.GetKey(Engine::KeyCode::Space));
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(input.GetKeyDown(Engine::KeyCode::Space));
    EXPECT_TRUE(input.GetKey(Engine::KeyCode::Space));
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(input.GetKeyUp(Engine::KeyCode::Space));
    EXPECT_FALSE(input.GetKey(Engine::KeyCode::Space));
    EXPECT_TRUE(pointer.Done());
}
} // namespace
