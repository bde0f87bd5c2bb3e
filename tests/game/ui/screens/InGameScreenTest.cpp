/*
 * Drives the in-game HUD with a scripted pointer, keys and raised events, and checks which
 * controls show and which scope events go out. InGameScreenTest logs the scope and focus switches
 * in order, so a test can compare the whole sequence of a press and release. DamageMarkerTest
 * names a shooter, raises the attacked event and follows the marker's turn and fade. ShowHud has
 * to run before parts are looked up, and GiveWeapon comes before it wherever a test needs rounds.
 * StepSeconds counts real time, so waits on the game clock are divided by the time scale.
 */
#include "engine/ui/Text.h"
#include "tests/game/ui/screens/HudFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
class InGameScreenTest : public HudWorld
{
protected:
    void SetUp() override
    {
        // Both switches write to one list, so their order relative to each other is kept as well.
        Controls::ScopeController::SwitchScope.Subscribe([this](bool on)
                                                         { heard.push_back(on ? "scope on" : "scope off"); });
        Controls::ScopeController::SwitchScopeFocus.Subscribe(
            [this](bool on) { heard.push_back(on ? "focus on" : "focus off"); });
    }

    Engine::Image& ScopeGraphic() { return PartOf<Engine::Image>(ScopeButton); }
    // Parents count here: a part inside the hidden content is not shown, whatever its own flag
    // says.
    bool Shown(const char* path) { return Part(path).IsActiveInHierarchy(); }

    // The start follows 0.1 s of real time, however slow the game clock runs.
    void ExpectDelayedStart(glm::vec2 at)
    {
        // Takes the HUD a caller has already shown, or shows one, so that there is never a second.
        TestInGameScreen& screen = hud ? *hud : ShowHud();
        // At quarter speed a delay on the game clock would take 0.4 s of real time. The start is
        // expected after two frames and 0.08 s, which only a real-time delay can meet.
        engine.time.timeScale = 0.25f;
        pointer.Press(at);
        Step(2);
        EXPECT_EQ(screen.startRequests, 0);
        StepSeconds(0.03f);
        EXPECT_EQ(screen.startRequests, 0);
        EXPECT_FALSE(Shown("SafeArea/Content"));
        StepSeconds(0.05f);
        EXPECT_EQ(screen.startRequests, 1);
        EXPECT_TRUE(Shown("SafeArea/Content"));
    }

    std::vector<std::string> heard;
};

TEST_F(InGameScreenTest, StartsWithTheContentAndTheCancelControlHidden)
{
    ShowHud();
    EXPECT_FALSE(Shown("SafeArea/Content"));
    EXPECT_FALSE(Shown(CancelButton));
    EXPECT_TRUE(Shown(ScopeButton));
    EXPECT_FALSE(Shown("SafeArea/DamageMarker/Marker"));
}

TEST_F(InGameScreenTest, APressOnThePlayAreaStartsTheLevelATenthOfASecondLater)
{
    ExpectDelayedStart(PlayArea);
}

TEST_F(InGameScreenTest, APressOnTheScopeControlStartsTheLevelATenthOfASecondLater)
{
    ShowHud();
    // The HUD has to exist before CentreOf can find the control, so it is shown here and reused by
    // the helper.
    ExpectDelayedStart(CentreOf(ScopeButton));
}

TEST_F(InGameScreenTest, PressesBeforeTheStartEachAskButTheLevelStartsOnce)
{
    TestInGameScreen& screen = ShowHud();
    int starts = 0;
    // Counts actual starts, apart from startRequests, which counts the presses that asked for one.
    screen.gameStart.Subscribe([&] { ++starts; });
    Tap(PlayArea);
    Tap(PlayArea);
    StepSeconds(0.2f);
    EXPECT_EQ(screen.startRequests, 2);
    EXPECT_EQ(starts, 1);
    // Once started, a press asks no more.
    Tap(PlayArea);
    StepSeconds(0.2f);
    EXPECT_EQ(screen.startRequests, 2);
}

TEST_F(InGameScreenTest, DraggingOnThePlayAreaSwapsTheScopeControlForTheNavigationHint)
{
    ShowHud();
    // The pointer stays down after the move, since the hint lasts only as long as the drag.
    pointer.Press(PlayArea).DragTo(PlayArea + glm::vec2(120.0f, 0.0f), 4);
    Step(3);
    EXPECT_FALSE(Shown(ScopeButton));
    EXPECT_TRUE(Shown("SafeArea/NavigationMarker"));
    pointer.Release();
    Step(3);
    EXPECT_TRUE(Shown(ScopeButton));
    EXPECT_FALSE(Shown("SafeArea/NavigationMarker"));
}

// A finger resting on an edge area turns the view like a drag on the play
// area, but must not swap the controls while the scope is on.
TEST_F(InGameScreenTest, TheEdgeAreasActLikeThePlayAreaOnlyWhileTheScopeIsOff)
{
    GiveWeapon(3);
    TestInGameScreen& screen = ShowHud();
    UI::DragAreaHolder& areas = *UI::DragAreaHolder::Instance.Get();
    // Raised on the holder directly, so no finger has to rest on an edge area.
    areas.OnAreaEnter.Raise();
    EXPECT_FALSE(Shown(ScopeButton));
    EXPECT_TRUE(Shown("SafeArea/NavigationMarker"));
    StepSeconds(0.2f);
    // An edge area also asks for the start, and 0.2 s is past its delay.
    EXPECT_EQ(screen.startRequests, 1);
    areas.OnAreaUp.Raise();
    EXPECT_TRUE(Shown(ScopeButton));

    // The release above brought the control back, so the same enter event now meets the same HUD
    // with only the scope changed.
    Controls::ScopeController::SwitchScope.Raise(true);
    areas.OnAreaEnter.Raise();
    EXPECT_TRUE(Shown(ScopeButton));
    EXPECT_FALSE(Shown("SafeArea/NavigationMarker"));
}

TEST_F(InGameScreenTest, PressingTheScopeControlTurnsTheScopeOnAndAnEarlyReleaseClosesIt)
{
    GiveWeapon(3);
    ShowHud();
    pointer.Press(CentreOf(ScopeButton));
    Step(3);
    // Three frames are too short a hold for the focus, so no focus event appears before or after
    // the release.
    EXPECT_EQ(heard, (std::vector<std::string>{"scope on"}));
    // The scope switches off the control's image, while a drag hides the object. That is why this
    // asks for the enabled flag and not for Shown.
    EXPECT_FALSE(ScopeGraphic().IsEnabled());
    EXPECT_TRUE(Shown(CancelButton));
    // The level may not have started yet, which would keep the content hidden, so the counter's
    // own flag is read.
    EXPECT_TRUE(Part("SafeArea/Content/Ammo/Counter").IsActiveSelf());
    pointer.Release();
    Step(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"scope on", "scope off"}));
    // Rounds left: the control is back at once.
    EXPECT_TRUE(ScopeGraphic().IsEnabled());
    EXPECT_TRUE(ScopeGraphic().raycastTarget);
    EXPECT_FALSE(Shown(CancelButton));
    EXPECT_FALSE(Part("SafeArea/Content/Ammo/Counter").IsActiveSelf());
}

TEST_F(InGameScreenTest, AFocusedReleaseTakesTheControlOutOfReachUntilTheScopeIsOff)
{
    GiveWeapon(3);
    ShowHud();
    pointer.Press(CentreOf(ScopeButton));
    // Long enough for the focus to come on, which changes what the release does: it ends the focus
    // now and leaves the scope to close later.
    StepSeconds(0.5f);
    pointer.Release();
    Step(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"scope on", "focus on", "focus off"}));
    // With the image no longer a raycast target, the pointer cannot hit the control while the
    // scope is closing.
    EXPECT_FALSE(ScopeGraphic().raycastTarget);
    EXPECT_FALSE(ScopeGraphic().IsEnabled());
    StepSeconds(1.5f);
    EXPECT_EQ(heard.back(), "scope off");
    EXPECT_TRUE(ScopeGraphic().raycastTarget);
    EXPECT_TRUE(ScopeGraphic().IsEnabled());
}

TEST_F(InGameScreenTest, TheRightMouseButtonAndSpaceHoldTheScopeControl)
{
    // Pairs each press with its own release, so both inputs go through the same checks.
    struct Way
    {
        const char* name;
        std::function<void(Engine::ScriptedPointer&)> press, release;
    };
    const glm::vec2 aside{300.0f, 700.0f};
    const std::vector<Way> ways{
        {"right button", [&](Engine::ScriptedPointer& p) { p.Press(aside, 1); },
         [](Engine::ScriptedPointer& p) { p.Release(1); }},
        {"space", [](Engine::ScriptedPointer& p) { p.PressKey(Engine::KeyCode::Space); },
         [](Engine::ScriptedPointer& p) { p.ReleaseKey(Engine::KeyCode::Space); }},
    };
    // A focused release spends a round. Two ways use two of the three, so no empty magazine brings
    // a reload into the second pass.
    GiveWeapon(3);
    ShowHud();
    for (const Way& way : ways)
    {
        SCOPED_TRACE(way.name);
        // Drops the events of the way before, as the full list is compared below.
        heard.clear();
        way.press(pointer);
        StepSeconds(0.5f);
        EXPECT_FALSE(ScopeGraphic().IsEnabled());
        way.release(pointer);
        Step(3);
        EXPECT_EQ(heard, (std::vector<std::string>{"scope on", "focus on", "focus off"}));
        // Out of reach until the scope is off: a second press does nothing.
        way.press(pointer);
        Step(3);
        way.release(pointer);
        Step(3);
        // Still the three events of the first press: the extra press and release added none.
        EXPECT_EQ(heard.size(), 3u);
        StepSeconds(1.5f);
        EXPECT_EQ(heard.back(), "scope off");
    }
}

TEST_F(InGameScreenTest, WithAnEmptyMagazineTheControlWaitsForTheReload)
{
    // A single round, so the focused release empties the magazine and starts the reload.
    GiveWeapon(1);
    ShowHud();
    pointer.Press(CentreOf(ScopeButton));
    StepSeconds(0.5f);
    pointer.Release();
    Step(3);
    ASSERT_FALSE(shoot->CanShoot()) << "the one round went";
    StepSeconds(1.5f);
    EXPECT_EQ(heard.back(), "scope off");
    EXPECT_TRUE(Shown("SafeArea/Content/ReloadBar/Holder")) << "still reloading";
    // Closing the scope and finishing the reload can each bring the control back; while both run,
    // the reload has the last word.
    EXPECT_FALSE(ScopeGraphic().IsEnabled()) << "the closing scope must not bring the control back";
}

TEST_F(InGameScreenTest, CancelClosesTheScopeAndTheFollowingReleaseDoesNothing)
{
    GiveWeapon(3);
    ShowHud();
    pointer.Press(CentreOf(ScopeButton));
    StepSeconds(0.5f);
    // A second finger is not scripted, so the cancel runs as its click would.
    PartOf<Engine::Button>(CancelButton).onClick.Raise();
    EXPECT_TRUE(scope->ForceScopeOff());
    // The cancel ends the focus at once, but the scope's own off event has not come yet.
    EXPECT_EQ(heard, (std::vector<std::string>{"scope on", "focus on", "focus off"}));
    ASSERT_EQ(Sdk::Haptics::Played().size(), 1u);
    EXPECT_EQ(Sdk::Haptics::Played()[0], Sdk::HapticType::Selection);
    // The pointer has been down since the first press, so this is the finger lifting after the
    // cancel.
    pointer.Release();
    Step(3);
    EXPECT_EQ(heard.size(), 3u) << "the release after a cancel must not reach the scope";
}

TEST_F(InGameScreenTest, TheReloadHidesTheControlUntilTheBarIsFull)
{
    GiveWeapon(3);
    ShowHud();
    // The reload bar sits in the content, which stays hidden until the level starts.
    StartLevel();
    // The bar runs half a second past the reload, in game time: at half
    // speed its 1.5 s take 3 s.
    for (float timeScale : {1.0f, 0.5f})
    {
        engine.time.timeScale = timeScale;
        // Raised by hand, so the length is exact and no round has to be fired.
        shoot->OnReload.Raise(1.0f);
        Step();
        EXPECT_FALSE(ScopeGraphic().IsEnabled());
        EXPECT_TRUE(Shown("SafeArea/Content/ReloadBar/Holder"));
        // At full speed the checks fall at 1.3 s and 1.6 s, on either side of the bar's 1.5 s. At
        // half speed they fall at 2.6 s and 3.2 s, on either side of 3 s.
        StepSeconds(1.3f / timeScale);
        EXPECT_FALSE(ScopeGraphic().IsEnabled()) << "time scale " << timeScale;
        StepSeconds(0.3f / timeScale);
        EXPECT_TRUE(ScopeGraphic().IsEnabled()) << "time scale " << timeScale;
        EXPECT_TRUE(ScopeGraphic().raycastTarget);
        EXPECT_FALSE(Shown("SafeArea/Content/ReloadBar/Holder"));
    }
}

TEST_F(InGameScreenTest, TheHealthBarFollowsThePlayersHealth)
{
    ShowHud();
    auto& fill = PartOf<Engine::Image>("SafeArea/Content/HealthBar/Holder/Back/Fill");
    health->OnHealthChanged.Raise(0.4f);
    EXPECT_FLOAT_EQ(fill.GetFillAmount(), 0.4f);
    // A health below zero must leave the bar empty, not with a negative fill.
    health->OnHealthChanged.Raise(-0.5f);
    EXPECT_FLOAT_EQ(fill.GetFillAmount(), 0.0f);
}

TEST_F(InGameScreenTest, ThePauseButtonAsksTheRouterForThePauseScreen)
{
    ShowHud();
    // The router has to exist before the tap; its warning about the missing template is the
    // evidence that the request arrived.
    CreateWith<UI::UISpawner>("Router");
    StartLevel();
    Tap(CentreOf("SafeArea/Content/PauseButton"));
    // This manager holds no pause template, and says so: the router did ask.
    EXPECT_EQ(WarningsWith("prefab missing for type PauseScreen"), 1u);
}

TEST_F(InGameScreenTest, EscapeIsThePauseButtonWhileItCanBePressed)
{
    ShowHud();
    CreateWith<UI::UISpawner>("Router");
    auto escape = [&]
    {
        // Held for a frame so that the press and the release are not seen in the same one.
        pointer.PressKey(Engine::KeyCode::Escape).Hold(1).ReleaseKey(Engine::KeyCode::Escape);
        Step(3);
    };
    // Before the start the pause button is hidden, and so is Esc's pause.
    escape();
    EXPECT_EQ(WarningsWith("prefab missing for type PauseScreen"), 0u);
    StartLevel();
    escape();
    // The count runs over the whole test, so 1 means that the Escape before the start added
    // nothing.
    EXPECT_EQ(WarningsWith("prefab missing for type PauseScreen"), 1u);
}

TEST_F(InGameScreenTest, ADestroyedHudLeavesNoListenerBehind)
{
    GiveWeapon(3);
    // Taken after the fixture and the weapon have subscribed, so the counts start from a baseline
    // and not from zero.
    const std::size_t scopeListeners = Controls::ScopeController::SwitchScope.ListenerCount();
    const std::size_t focusListeners = Controls::ScopeController::SwitchScopeFocus.ListenerCount();
    const std::size_t reloadListeners = shoot->OnReload.ListenerCount();
    ShowHud();
    // Proves that the HUD did subscribe; without this, equal counts at the end would show nothing.
    ASSERT_GT(Controls::ScopeController::SwitchScope.ListenerCount(), scopeListeners);
    ASSERT_GT(Controls::ScopeController::SwitchScopeFocus.ListenerCount(), focusListeners);
    ASSERT_GT(shoot->OnReload.ListenerCount(), reloadListeners);
    manager->HideScreenImmediately("Ingame");
    Step();
    EXPECT_EQ(Controls::ScopeController::SwitchScope.ListenerCount(), scopeListeners);
    EXPECT_EQ(Controls::ScopeController::SwitchScopeFocus.ListenerCount(), focusListeners);
    EXPECT_EQ(shoot->OnReload.ListenerCount(), reloadListeners);
}

class DamageMarkerTest : public HudWorld
{
protected:
    Engine::Image& Marker() { return PartOf<Engine::Image>("SafeArea/DamageMarker/Marker"); }
};

TEST_F(DamageMarkerTest, AHitFlashesTheMarkerTowardsTheLastShooter)
{
    ShowHud();
    Engine::SceneObject& enemy = CreateObject("Enemy");
    enemy.GetTransform().SetPosition({10.0f, 0.0f, 20.0f});
    // Set before the event is raised, since the hit is what makes the marker look for its shooter.
    TestDamageMarker::shooter = &enemy;
    react->AttackedEvent().Raise();
    ASSERT_TRUE(Marker().GetSceneObject().IsActiveInHierarchy());
    // The marker is active from the hit itself but starts transparent and fades in.
    EXPECT_FLOAT_EQ(Marker().GetAlpha(), 0.0f);
    auto& indicator = PartOf<Engine::RectTransform>("SafeArea/DamageMarker/Indicator");
    // Right of the centre and level with it.
    EXPECT_GT(indicator.anchoredPosition.x, 10.0f);
    EXPECT_NEAR(indicator.anchoredPosition.y, 0.0f, 1.0f);
    // The marker's picture points up; turned a quarter clockwise it points right.
    EXPECT_NEAR(Marker().GetRect()->GetRotation(), -90.0f, 0.01f);
    auto& dot = PartOf<Engine::Image>("SafeArea/DamageMarker/Indicator");
    EXPECT_TRUE(dot.GetSceneObject().IsActiveInHierarchy()) << "the indicator flashes over the shooter";

    // The flash is near its peak at 0.2 s and over by 0.45 s, for the marker and the indicator
    // alike.
    StepSeconds(0.2f);
    EXPECT_NEAR(Marker().GetAlpha(), 1.0f, 0.1f);
    EXPECT_NEAR(dot.GetAlpha(), 1.0f, 0.1f);
    StepSeconds(0.25f);
    EXPECT_FALSE(Marker().GetSceneObject().IsActiveInHierarchy());
    EXPECT_FALSE(dot.GetSceneObject().IsActiveInHierarchy());
}

// Where the shooter stands, in the camera's axes, to the marker's turn: a
// shooter behind the camera still shows on its own side.
TEST(DamageMarkerTurnTest, TheMarkerPointsToTheShootersSide)
{
    struct Case
    {
        glm::vec2 offset;
        float degrees;
    };
    // Sizes are compared without sign because 180 and -180 are the same turn. A zero offset has no
    // direction and must give 0, not an invalid number.
    for (const Case& c : {Case{{0.0f, 1.0f}, 0.0f}, Case{{-3.0f, 0.0f}, 90.0f}, Case{{3.0f, 0.0f}, -90.0f},
                          Case{{0.0f, -2.0f}, 180.0f}, Case{{-1.0f, 1.0f}, 45.0f}, Case{{0.0f, 0.0f}, 0.0f}})
        EXPECT_NEAR(std::abs(UI::DamageMarkerUI::TurnToward(c.offset)), std::abs(c.degrees), 1e-3f)
            << c.offset.x << ", " << c.offset.y;
    // The comparison above ignores the sign, so the direction of the turn is checked here.
    EXPECT_GT(UI::DamageMarkerUI::TurnToward({-3.0f, 0.0f}), 0.0f) << "left is counter-clockwise";
}

TEST_F(DamageMarkerTest, AShooterBehindTheCameraShowsOnItsOwnSide)
{
    ShowHud();
    Engine::SceneObject& enemy = CreateObject("Enemy");
    // Ten units behind and eight to the left. The depth must not flip the side: the turn is the
    // same 90 degrees as for an offset of (-3, 0).
    enemy.GetTransform().SetPosition({-8.0f, 0.0f, -10.0f});
    TestDamageMarker::shooter = &enemy;
    react->AttackedEvent().Raise();
    EXPECT_NEAR(Marker().GetRect()->GetRotation(), 90.0f, 0.01f) << "behind and to the left: left";
}

TEST_F(DamageMarkerTest, ASecondHitRestartsTheFlash)
{
    ShowHud();
    Engine::SceneObject& enemy = CreateObject("Enemy");
    enemy.GetTransform().SetPosition({0.0f, 5.0f, 20.0f});
    TestDamageMarker::shooter = &enemy;
    react->AttackedEvent().Raise();
    StepSeconds(0.3f);
    react->AttackedEvent().Raise();
    EXPECT_FLOAT_EQ(Marker().GetAlpha(), 0.0f);
    // That is 0.6 s after the first hit, when its flash would be over, but 0.3 s after the second.
    // The marker is still active only if the second hit started the flash again.
    StepSeconds(0.3f);
    EXPECT_TRUE(Marker().GetSceneObject().IsActiveInHierarchy());
}

TEST_F(DamageMarkerTest, WithoutAShooterAHitShowsNothing)
{
    ShowHud();
    // No shooter has been named in this test, so the hit has no direction to show and the marker
    // has to stay inactive.
    react->AttackedEvent().Raise();
    Step();
    EXPECT_FALSE(Marker().GetSceneObject().IsActiveInHierarchy());
}
} // namespace
