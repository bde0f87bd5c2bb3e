/*
 * Checks how screens animate in and out and how input is blocked meanwhile. Showing or hiding a
 * screen disables the event system, which comes back once no animation holds it any longer. Tests
 * have a manager show named screens, step the engine through the animation, then compare the
 * view's events and one-shot callbacks with the state of the event system. The timings rely on a
 * show or a hide being over within about 0.3 s.
 */
#include "engine/animation/Animator.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "game/ui/framework/HideState.h"
#include "game/ui/framework/ShowState.h"
#include "tests/game/ui/ScreenFixture.h"

#include <gmock/gmock.h>

namespace
{
using Module::Ui::AnimatedScreen;
using Module::Ui::AnimatedView;
using Module::Ui::UiEventSystem;
using ::testing::ElementsAre;

// Writes down the view's four events and one-shot callbacks.
class AnimatedViewTest : public ScreenWorld
{
protected:
    AnimatedViewTest() : events(AddEventSystem()) {}

    void Listen(AnimatedView& view)
    {
        view.OnShowBegin.Subscribe([this](AnimatedView&) { heard.push_back("OnShowBegin"); });
        view.OnShowEnd.Subscribe([this](AnimatedView&) { heard.push_back("OnShowEnd"); });
        view.OnHideBegin.Subscribe([this](AnimatedView&) { heard.push_back("OnHideBegin"); });
        view.OnHideEnd.Subscribe([this](AnimatedView&) { heard.push_back("OnHideEnd"); });
    }

    Engine::EventSystem& events;
    std::vector<std::string> heard;
};

TEST_F(AnimatedViewTest, InputIsBlockedWhileAScreenAnimatesAndReleasedAfter)
{
    auto& manager = AddManager({"Win"});
    AnimatedScreen* screen = manager.ShowScreen("Win");
    // Subscribing after ShowScreen is early enough: OnShowBegin is raised in the next step,
    // although input is blocked from the call itself.
    Listen(*screen);
    int showEnds = 0;
    screen->SetShowEndCallback([&](AnimatedView&) { ++showEnds; });
    EXPECT_FALSE(events.IsEnabled());

    Step();
    EXPECT_THAT(heard, ElementsAre("OnShowBegin"));
    EXPECT_FALSE(events.IsEnabled());
    EXPECT_FALSE(screen->isShowEnded);

    StepSeconds(0.3f);
    EXPECT_THAT(heard, ElementsAre("OnShowBegin", "OnShowEnd"));
    EXPECT_TRUE(screen->isShowEnded);
    EXPECT_TRUE(events.IsEnabled());
    // Well past the end of the animation, so a callback that was kept and run again would be
    // counted.
    StepSeconds(1.0f);
    EXPECT_EQ(showEnds, 1) << "a one-shot callback runs once";

    screen->Hide();
    EXPECT_FALSE(events.IsEnabled());
    StepSeconds(0.3f);
    EXPECT_THAT(heard, ElementsAre("OnShowBegin", "OnShowEnd", "OnHideBegin", "OnHideEnd"));
    EXPECT_TRUE(events.IsEnabled());
    // An empty handler list shows that both the show and the hide gave up their block.
    EXPECT_TRUE(UiEventSystem::Handlers().empty());
    EXPECT_FALSE(manager.IsScreenActive("Win"));
}

TEST_F(AnimatedViewTest, AnyAnimatingScreenKeepsInputBlocked)
{
    auto& manager = AddManager({"Ingame", "PauseScreen"});
    manager.ShowScreen("Ingame");
    StepSeconds(0.15f);
    manager.ShowScreen("PauseScreen");
    // By now the first screen has had 0.15 + 0.15 = 0.3 s and the second only 0.15 s, so one block
    // is left.
    StepSeconds(0.15f); // the first has finished, the second has not
    EXPECT_TRUE(manager.GetActiveScreen<AnimatedScreen>("Ingame")->isShowEnded);
    EXPECT_FALSE(events.IsEnabled());
    StepSeconds(0.2f);
    EXPECT_TRUE(events.IsEnabled());
}

TEST_F(AnimatedViewTest, AButtonTapDuringTheShowIsIgnoredAndWorksAfter)
{
    auto& manager = AddManager({"Win"});
    AnimatedScreen* screen = manager.ShowScreen("Win");
    auto* button =
        screen->GetTransform().Find("SafeArea/Button")->GetSceneObject().GetComponent<Engine::Button>();
    int clicks = 0;
    auto connection = button->onClick.Subscribe([&] { ++clicks; });
    const glm::vec2 centre{540.0f, 960.0f};

    // The same tap and the same three steps are repeated after the show, so the block is the only
    // difference between 0 clicks and 1.
    pointer.Tap(centre);
    Step(3);
    EXPECT_EQ(clicks, 0);

    StepSeconds(0.3f);
    pointer.Tap(centre);
    Step(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(AnimatedViewTest, ScreensFinishShowingWhileTheGameIsPaused)
{
    auto& manager = AddManager({"PauseScreen"});
    // Scaled time stands still from here on, so the show can only finish if it runs on unscaled
    // time. Otherwise a pause screen would keep input blocked.
    engine.time.timeScale = 0.0f;
    manager.ShowScreen("PauseScreen");
    StepSeconds(0.3f);
    EXPECT_TRUE(manager.GetActiveScreen<AnimatedScreen>("PauseScreen")->isShowEnded);
    EXPECT_TRUE(events.IsEnabled());
}

TEST_F(AnimatedViewTest, AnImmediateHideDuringTheShowEndsTheBlockAndTheScreen)
{
    auto& manager = AddManager({"Win"});
    AnimatedScreen* screen = manager.ShowScreen("Win");
    Listen(*screen);
    int hideEnds = 0;
    screen->SetHideEndCallback([&](AnimatedView&) { ++hideEnds; });
    Step();
    screen->HideImmediately();
    // OnShowEnd is absent because the show was cut short. Both hide events are raised inside
    // HideImmediately, without another step.
    EXPECT_THAT(heard, ElementsAre("OnShowBegin", "OnHideBegin", "OnHideEnd"));
    EXPECT_EQ(hideEnds, 1);
    EXPECT_FALSE(screen->GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(events.IsEnabled());
    // An immediate hide leaves the buttons to go with the screen.
    EXPECT_EQ(
        std::count(RecordingScreen::calls.begin(), RecordingScreen::calls.end(), "Win:DeinitializeButtons"),
        0);
    // The screen was only deactivated so far; it is gone after this step.
    Step();
    EXPECT_EQ(LiveScreens(), 0u);
}

TEST_F(AnimatedViewTest, HidingInTheFrameOfTheShowPlaysBothAndUnblocksBoth)
{
    auto& manager = AddManager({"Win"});
    AnimatedScreen* screen = manager.ShowScreen("Win");
    Listen(*screen);
    // No step has been made since ShowScreen, so the hide is asked for before the show has begun
    // to play.
    screen->Hide();
    // The show and the hide each hold a block of their own, and input returns only after both have
    // been released.
    EXPECT_EQ(UiEventSystem::Handlers().size(), 2u);
    StepSeconds(0.5f);
    EXPECT_THAT(heard, ElementsAre("OnShowBegin", "OnShowEnd", "OnHideBegin", "OnHideEnd"));
    EXPECT_TRUE(events.IsEnabled());
    EXPECT_FALSE(manager.IsScreenActive("Win"));
}

TEST_F(AnimatedViewTest, AScreenDestroyedMidAnimationDoesNotKeepInputBlocked)
{
    UseScenes().Add("Main");
    auto& manager = AddManager({"Win"});
    manager.ShowScreen("Win");
    EXPECT_FALSE(events.IsEnabled());
    // A scene load without the router's hide-all takes the screen along.
    ASSERT_TRUE(engine.Scenes().LoadScene("Main"));
    // The loaded scene gets its own event system, and the checks below use it instead of `events`.
    auto& fresh = AddEventSystem();
    Step();
    EXPECT_FALSE(manager.IsScreenActive("Win"));
    manager.ShowScreen("Win");
    StepSeconds(0.3f);
    EXPECT_TRUE(fresh.IsEnabled());
    // The destroyed screen must not linger in the manager's ordering and push the new one above
    // the order expected for a lone screen.
    EXPECT_EQ(manager.GetActiveScreen<AnimatedScreen>("Win")->SortingOrder(), 10);
}

TEST_F(AnimatedViewTest, AScreenWithoutAnimatorShowsAndHidesAtOnceInsteadOfBlockingInputForever)
{
    // The second argument leaves out the animator. With nothing to report the end of an animation,
    // show and hide must finish inside their calls, so this test makes no step at all and expects
    // one warning for each.
    auto& manager = AddManager({"Win"}, false);
    AnimatedScreen* screen = manager.ShowScreen("Win");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isShowEnded);
    EXPECT_TRUE(events.IsEnabled());
    EXPECT_EQ(WarningsWith("has no animator with a \"Show\" trigger and a ShowState"), 1u);

    screen->Hide();
    EXPECT_FALSE(manager.IsScreenActive("Win"));
    EXPECT_TRUE(events.IsEnabled());
    EXPECT_EQ(WarningsWith("has no animator with a \"Hide\" trigger and a HideState"), 1u);
}

TEST_F(AnimatedViewTest, AStateBehaviourListensOnlyToTheAnimatorItWasHanded)
{
    auto& manager = AddManager({"Win", "Lose"});
    AnimatedScreen* win = manager.ShowScreen("Win");
    AnimatedScreen* lose = manager.ShowScreen("Lose");
    ASSERT_FALSE(win->showStates.empty());
    Module::Ui::ShowState* state = win->showStates.front();
    EXPECT_EQ(state->animator.Get(), win->mainAnimator.Get());
    int entered = 0;
    auto connection = state->OnStateEntered.Subscribe([&] { ++entered; });
    Engine::AnimatorStateInfo info;
    // Calls the state by hand with the other screen's animator. If it reacted, the animation of
    // Lose could begin or end the show of Win.
    state->OnStateEnter(*lose->mainAnimator, info);
    state->OnStateExit(*lose->mainAnimator, info);
    EXPECT_EQ(entered, 0);
    EXPECT_FALSE(state->wasExited);
    // The same call with its own animator counts, which proves that the subscription works and the
    // zero above was no accident.
    state->OnStateEnter(*win->mainAnimator, info);
    EXPECT_EQ(entered, 1);
}
} // namespace
