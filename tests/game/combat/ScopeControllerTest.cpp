/*
 * Checks the scope's course from press through zoom and focus to release and closing. Tests act
 * through the SwitchScope event, ScopeButtonUp and CancelScope, step frames, and compare the
 * fixture's log of raised events with the expected names and times. Letting go during the zoom
 * closes the scope at once without a release event; letting go later raises that event and closes
 * after one second plus the zoom time. The focus check comes due in real time but looks at game
 * time, so slow motion can drive the two apart.
 */
#include "game/combat/ScopeController.h"

#include "game/progression/GameControl.h"
#include "tests/game/combat/ScopeFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
using Events = std::vector<std::string>;
// Events are seen on the frame their delayed call comes due.
constexpr float OneFrame = 1.5f / 60.0f;

class ScopeControllerTest : public ScopeFixture
{
protected:
    // Presses the scope control now and returns the real time of the press.
    float Press()
    {
        Controls::ScopeController::SwitchScope.Raise(true);
        return Now();
    }
    // Steps whole frames for `seconds` of game and real time (time scale 1).
    void StepFor(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f))); }
};

// When the finger lifts in relation to the end of the zoom: 0.05 s before it, exactly at it, or
// 0.3 s after it.
enum class Release
{
    Before,
    At,
    After,
};

struct ShotCase
{
    const char* name;
    // Zoom time in seconds, given to the controller before the press.
    float zoom;
    Release release;
};

// Adds only the parameter interface, since the fixture already brings the test base class and
// TestWithParam would bring a second one.
class ShotTimelineTest : public ScopeControllerTest, public ::testing::WithParamInterface<ShotCase>
{
};

TEST_P(ShotTimelineTest, FollowsTheZoomDuration)
{
    const ShotCase& c = GetParam();
    scope->UpgradeSwitchDuration(c.zoom);
    const float d = c.zoom;
    const float pressedAt = Press();
    EXPECT_EQ(Live(), scopeCam);
    EXPECT_TRUE(scope->ScopeOn());

    // For a zoom of 0.25 s the holds are 0.2, 0.25 and 0.55 s. Only the last goes beyond the focus
    // check, which is due at 0.35 s.
    const float hold = c.release == Release::Before ? d - 0.05f : c.release == Release::At ? d : d + 0.3f;
    StepFor(hold);
    EXPECT_EQ(model->IsActiveSelf(), c.release != Release::Before) << "the model shows once the zoom is done";
    const float releasedAt = Now();
    scope->ScopeButtonUp();
    // Covers the longest closing with 0.2 s to spare. After an early release the same wait shows
    // that nothing more is raised.
    StepFor(1.0f + d + 0.2f);

    EXPECT_FALSE(scope->ScopeOn());
    EXPECT_EQ(Live(), defaultCam);
    EXPECT_FALSE(model->IsActiveSelf());
    switch (c.release)
    {
    case Release::Before:
        EXPECT_EQ(Names(), (Events{"on", "off"})) << "closed at once, no shot";
        // The event is raised inside ScopeButtonUp itself, so the times agree almost exactly;
        // delayed events are allowed a frame.
        EXPECT_NEAR(Find("off")->at, releasedAt, 1e-6f);
        break;
    case Release::At:
        // Released before the focus check came due: the check is dropped, so
        // automatic fire cannot start after the finger lifted.
        EXPECT_EQ(Names(), (Events{"on", "release", "off"}));
        EXPECT_NEAR(Find("off")->at, releasedAt + 1.0f + d, OneFrame);
        break;
    case Release::After:
        EXPECT_EQ(Names(), (Events{"on", "focus", "release", "off"}));
        EXPECT_NEAR(Find("focus")->at, pressedAt + d + 0.1f, OneFrame);
        EXPECT_NEAR(Find("release")->at, releasedAt, 1e-6f);
        EXPECT_NEAR(Find("off")->at, releasedAt + 1.0f + d, OneFrame);
        break;
    }
}

// The last argument makes the case name part of the test name, so a name may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ShotTimelineTest,
                         ::testing::Values(ShotCase{"Default_ReleaseBefore", 0.25f, Release::Before},
                                           ShotCase{"Default_ReleaseAt", 0.25f, Release::At},
                                           ShotCase{"Default_ReleaseAfter", 0.25f, Release::After},
                                           ShotCase{"Fast_ReleaseBefore", 0.2f, Release::Before},
                                           ShotCase{"Fast_ReleaseAt", 0.2f, Release::At},
                                           ShotCase{"Fast_ReleaseAfter", 0.2f, Release::After}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScopeControllerTest, ModelShowsAtTheZoomTimeAfterThePress)
{
    struct Case
    {
        float zoom;
    };
    for (Case c : {Case{0.25f}, Case{0.2f}})
    {
        scope->UpgradeSwitchDuration(c.zoom);
        EXPECT_FLOAT_EQ(physicalScope->ActivateDelay(), c.zoom);
        Press();
        // Two frames short of the zoom time; the three frames stepped next end one frame past it.
        // For 0.25 s that is frame 13 and then frame 16, with the zoom ending at 15.
        StepFor(c.zoom - 2.0f / 60.0f);
        EXPECT_FALSE(model->IsActiveSelf()) << c.zoom;
        StepFor(3.0f / 60.0f);
        EXPECT_TRUE(model->IsActiveSelf()) << c.zoom;
        // The zoom is over, so this counts as focused even though the focus event is not due for
        // another 0.1 s.
        scope->CancelScope();
        EXPECT_TRUE(scope->ScopeOn()) << "focused: closing";
        // Lets the scope close completely, so the next case can press again from a closed scope.
        StepFor(1.0f + c.zoom + 0.1f);
        EXPECT_FALSE(model->IsActiveSelf());
    }
}

TEST_F(ScopeControllerTest, CancelWhileZoomingClosesAtOnceAndTheNextReleaseDoesNothing)
{
    Press();
    // Still inside the zoom of 0.25 s, so there is no focus to end and no closing delay.
    StepFor(0.1f);
    scope->CancelScope();
    EXPECT_EQ(Names(), (Events{"on", "off"}));
    EXPECT_TRUE(scope->ForceScopeOff());
    EXPECT_FALSE(scope->ScopeOn());

    scope->ScopeButtonUp(); // the HUD skips it while forced; even when called nothing happens
    StepFor(2.0f);
    EXPECT_EQ(Names(), (Events{"on", "off"}));

    Press();
    EXPECT_FALSE(scope->ForceScopeOff()) << "the next scope clears the cancel";
}

TEST_F(ScopeControllerTest, CancelWhileFocusedClosesAfterTheDelayWithoutAShot)
{
    Press();
    // Past the focus check at 0.35 s, so the focus event is already in the log.
    StepFor(0.4f);
    const float cancelledAt = Now();
    scope->CancelScope();
    EXPECT_TRUE(scope->ForceScopeOff()) << "the shooting reads it on the release event";
    EXPECT_EQ(Names(), (Events{"on", "focus", "release"}));
    StepFor(1.5f);
    EXPECT_EQ(Names(), (Events{"on", "focus", "release", "off"}));
    // The delay is one second plus the zoom of 0.25 s, the same as after a shot.
    EXPECT_NEAR(Find("off")->at, cancelledAt + 1.25f, OneFrame);
}

TEST_F(ScopeControllerTest, ReleaseWithTheScopeOffFiresNothing)
{
    scope->ScopeButtonUp();
    // Waits longer than the closing delay, so that a call wrongly scheduled by the release would
    // show up in the log.
    StepFor(2.0f);
    scope->CancelScope();
    StepFor(2.0f);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ScopeControllerTest, SlowMotionMayMissTheFocusEventButALateReleaseStillFires)
{
    engine.time.timeScale = 0.5f;
    Press();
    StepFor(0.4f); // the check comes due at 0.35 s real, only 0.2 s of game time
    EXPECT_EQ(Names(), (Events{"on"}));
    EXPECT_FALSE(scope->FocusOn());
    StepFor(0.15f); // 0.275 s of game time since the press
    EXPECT_TRUE(scope->FocusOn());
    scope->ScopeButtonUp();
    // The log holds no focus event although FocusOn is now true: the check that came too early is
    // not made again.
    EXPECT_EQ(Names(), (Events{"on", "release"})) << "a release after the zoom's game time fires";
}

TEST_F(ScopeControllerTest, InvalidZoomDurationIsRefusedAndNamed)
{
    // NaN compares false with any number, so a test for values below zero would not catch it
    // alone.
    for (float bad : {-0.1f, std::nanf("")})
    {
        scope->UpgradeSwitchDuration(bad);
        EXPECT_FLOAT_EQ(scope->SwitchScopeDuration(), 0.25f);
    }
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "zoom duration"));
}

TEST_F(ScopeControllerTest, LossFreezesTheClosingScope)
{
    // The controller listens to the game from its first frame: rebuild it with a game present.
    engine.Destroy(scope->GetSceneObject());
    Step();
    auto& game = CreateWith<Controls::GameControl>("Game");
    // The fixture's pointer still refers to the destroyed controller until it is replaced here.
    scope = &CreateWith<Controls::ScopeController>("Scope");
    Step();

    Press();
    StepFor(0.4f);
    scope->ScopeButtonUp();
    // Raised while the switch-off is pending. The two seconds that follow exceed its 1.25 s, so a
    // surviving call would have closed the scope.
    game.OnLose.Raise();
    StepFor(2.0f);
    EXPECT_EQ(Names(), (Events{"on", "focus", "release"})) << "the switch-off was killed";
    EXPECT_TRUE(scope->ScopeOn());
}
} // namespace
