/*
 * Renders the shipped screens offscreen in several phone layouts and judges them by control
 * positions and by the colour of single pixels. A test shows a screen through the manager, steps
 * until its animation is over, draws, and only then reads pixels. The banner fixture adds a
 * running ad banner and checks that the controls keep above it, also when it comes or goes while a
 * screen is up.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "sdk/AdMediation.h"
#include "sdk/AdOverlayPresenter.h"
#include "tests/game/ui/ScreenFixture.h"
#include "tests/support/LayoutRenderFixture.h"
// Included by name so the build runs this suite with the offscreen GL driver.
#include "tests/support/OffscreenView.h"
#include "tests/support/ToolkitReset.h"

#include <cstdlib>
#include <memory>

namespace
{
// Draws the shipped screens offscreen, upright and on their side.
class ScreenRenderTest : public Testing::LayoutRenderFixture<ScreenWorld>
{
protected:
    // The base may skip the test, but a skip only leaves the function that raised it. Without this
    // check the setup would carry on without a usable fixture.
    void SetUp() override
    {
        LayoutRenderFixture::SetUp();
        if (IsSkipped())
            return;
        AddEventSystem();
        manager = &AddShippedManager();
    }

    // Gives the centre in screen pixels at this moment, so call it after the show animation. The
    // path must exist under the screen, as the result of Find is not checked.
    glm::vec2 CentreOf(Module::Ui::AnimatedScreen& screen, const char* path)
    {
        auto* rect = screen.GetTransform().Find(path)->GetSceneObject().GetComponent<Engine::RectTransform>();
        return rect->GetScreenRect().Center();
    }

    Module::Ui::UiScreenManager* manager = nullptr;
};

// The position is checked before the colours, because a pixel read means little if the button lies
// outside the picture.
TEST_P(ScreenRenderTest, TheWinPanelAndItsNextButtonAreOnScreen)
{
    Module::Ui::AnimatedScreen* win = manager->ShowScreen("Win");
    ASSERT_NE(win, nullptr);
    StepSeconds(0.5f);
    Draw("Win");
    const glm::vec2 button = CentreOf(*win, "SafeArea/Panel/NextButton");
    EXPECT_GT(button.x, 0.0f);
    EXPECT_LT(button.x, static_cast<float>(GetParam().width));
    EXPECT_GT(button.y, 0.0f);
    EXPECT_LT(button.y, static_cast<float>(GetParam().height));
    // The green button over the dark blue panel.
    const glm::ivec3 green = Pixel(button + glm::vec2(0.0f, 12.0f));
    // The margin of 40 over red demands a clear green. Grey, white or black have equal channels
    // and fail.
    EXPECT_GT(green.y, green.x + 40) << green.x << " " << green.y << " " << green.z;
    const glm::ivec3 panel = Pixel(CentreOf(*win, "SafeArea/Panel"));
    EXPECT_GT(panel.z, panel.x) << panel.x << " " << panel.y << " " << panel.z;
}

// The HUD is shown first and the pause screen after it, so green at the resume button means the
// later screen is drawn on top.
TEST_P(ScreenRenderTest, ThePauseScreenCoversTheHud)
{
    manager->ShowScreen("Ingame");
    Module::Ui::AnimatedScreen* pause = manager->ShowScreen("PauseScreen");
    StepSeconds(0.5f);
    Draw("Pause");
    const glm::ivec3 resume = Pixel(CentreOf(*pause, "SafeArea/Panel/ResumeButton") + glm::vec2(0.0f, 12.0f));
    EXPECT_GT(resume.y, resume.x + 40);
}

// The banner strip of a running ad network, drawn over every screen.
class BannerScreenRenderTest : public ScreenRenderTest
{
protected:
    // Runs on top of the plain screen setup. The ad state is reset before the presenter is made,
    // so no banner from an earlier test is on show, and the last step lets the new one be laid
    // out.
    void SetUp() override
    {
        ScreenRenderTest::SetUp();
        if (IsSkipped())
            return;
        Testing::ResetSdks();
        presenter = &Sdk::AdOverlayPresenter::Create(engine);
        auto& sdk = Sdk::AdMediation::Instance();
        sdk.CreateBanner("banner", Sdk::AdMediation::BannerPosition::BottomCenter);
        sdk.ShowBanner("banner");
        Step();
    }
    // The scene goes first and the ad state after it, so the next test starts without this banner.
    void TearDown() override
    {
        ScreenRenderTest::TearDown();
        Testing::ResetSdks();
    }

    // The top of the banner strip, in screen pixels.
    float BannerTop()
    {
        // Screen y grows upwards here, so the strip's upper edge is its maximum.
        Engine::Transform* banner = presenter->GetTransform().Find("Banner");
        return banner->GetSceneObject().GetComponent<Engine::RectTransform>()->GetScreenRect().Max().y;
    }

    // Every control laid out in the screen's safe area (whatever takes the
    // pointer) lies above the banner. The play area behind is not a control.
    void ExpectButtonsAboveTheBanner(Module::Ui::AnimatedScreen& screen)
    {
        const float top = BannerTop();
        int buttons = 0;
        Engine::Transform* safeArea = screen.GetTransform().Find("SafeArea");
        // An assertion ends only this helper, not the calling test, and needs a function that
        // returns void.
        ASSERT_NE(safeArea, nullptr);
        safeArea->GetSceneObject().VisitHierarchy(
            [&](const Engine::SceneObject& object)
            {
                // A hidden object can't be tapped, nor can anything below it, so neither has to
                // keep clear of the banner.
                if (!object.IsActiveInHierarchy())
                    return false;
                if (object.GetComponent<Engine::PointerHandler>())
                {
                    ++buttons;
                    // Half a pixel of slack absorbs rounding in the layout.
                    EXPECT_GE(object.GetComponent<Engine::RectTransform>()->GetScreenRect().Min().y,
                              top - 0.5f)
                        << object.GetName();
                }
                return true;
            },
            false);
        // Without a single control found, the loop would have checked nothing and passed.
        EXPECT_GT(buttons, 0);
    }

    Sdk::AdOverlayPresenter* presenter = nullptr;
};

// Here the banner is already up when the screens open. The HUD is removed before the win screen
// comes, so each is judged alone.
TEST_P(BannerScreenRenderTest, WhileABannerShowsTheScreensKeepClearOfIt)
{
    ASSERT_TRUE(presenter->IsBannerShown());
    EXPECT_GT(BannerTop(), 0.0f);
    Module::Ui::AnimatedScreen* hud = manager->ShowScreen("Ingame");
    ASSERT_NE(hud, nullptr);
    StepSeconds(0.5f);
    ExpectButtonsAboveTheBanner(*hud);
    manager->HideScreenImmediately("Ingame");

    Module::Ui::AnimatedScreen* win = manager->ShowScreen("Win");
    ASSERT_NE(win, nullptr);
    StepSeconds(0.5f);
    Draw("WinOverBanner");
    ExpectButtonsAboveTheBanner(*win);
    // The banner is black; the button under it would be too. Right of its label:
    auto* next = win->GetTransform()
                     .Find("SafeArea/Panel/NextButton")
                     ->GetSceneObject()
                     .GetComponent<Engine::RectTransform>();
    const Engine::Rect button = next->GetScreenRect();
    // Measured from the lower left corner: on a button of 200 by 50 this is the point 180 to the
    // right and 20 up.
    const glm::ivec3 green = Pixel(button.Min() + glm::vec2(button.width * 0.9f, button.height * 0.4f));
    EXPECT_GT(green.y, green.x + 40) << green.x << " " << green.y << " " << green.z;
}

// The opposite order: the screen is already up when the banner comes. SetUp has shown the banner,
// so it is hidden first to get the undisturbed height of the button, to which it must return
// exactly.
TEST_P(BannerScreenRenderTest, AShownScreenMakesRoomWhenTheBannerComesAndTakesItBackAfter)
{
    Sdk::AdMediation::Instance().HideBanner("banner");
    Step(2);
    Module::Ui::AnimatedScreen* win = manager->ShowScreen("Win");
    ASSERT_NE(win, nullptr);
    StepSeconds(0.5f);
    const float before = CentreOf(*win, "SafeArea/Panel/NextButton").y;
    Draw("WinWithoutBanner");
    Sdk::AdMediation::Instance().ShowBanner("banner");
    Step(2);
    ExpectButtonsAboveTheBanner(*win);
    Sdk::AdMediation::Instance().HideBanner("banner");
    Step(2);
    EXPECT_FLOAT_EQ(CentreOf(*win, "SafeArea/Panel/NextButton").y, before);
}

// The size the banner was seen to cover the "NEXT" button at, and its upright twin.
INSTANTIATE_TEST_SUITE_P(Layouts, BannerScreenRenderTest, Testing::PhoneLayouts(720, 1280),
                         Testing::LayoutName);

// A derived suite does not run with its base's parameters, so each of the two needs its own
// instantiation.
INSTANTIATE_TEST_SUITE_P(Layouts, ScreenRenderTest, Testing::PhoneLayouts(360, 640), Testing::LayoutName);
} // namespace
