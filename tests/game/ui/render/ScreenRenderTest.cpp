/*
 * Draws shipped screens into an offscreen image and checks them by position and colour. Each test
 * shows its screens, steps past the show animation, draws, and then samples pixels at places taken
 * from the screen's own layout. Colours are compared channel against channel, not with exact
 * values.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/ui/ScreenFixture.h"
#include "tests/support/LayoutRenderFixture.h"
// Included by name so the build runs this suite with the offscreen GL driver.
#include "tests/support/OffscreenView.h"

#include <cstdlib>
#include <memory>

namespace
{
// Draws the shipped screens offscreen, upright and on their side.
class ScreenRenderTest : public Testing::LayoutRenderFixture<ScreenWorld>
{
protected:
    void SetUp() override
    {
        LayoutRenderFixture::SetUp();
        // The base may skip the test, and then nothing more is set up. The manager stays null,
        // which is harmless because the test body does not run after a skip.
        if (IsSkipped())
            return;
        AddEventSystem();
        manager = &AddShippedManager();
    }

    // The path starts below the screen's root and must lead to an object with a RectTransform.
    glm::vec2 CentreOf(Module::Ui::AnimatedScreen& screen, const char* path)
    {
        auto* rect = screen.GetTransform().Find(path)->GetSceneObject().GetComponent<Engine::RectTransform>();
        return rect->GetScreenRect().Center();
    }

    Module::Ui::UiScreenManager* manager = nullptr;
};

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
    // The components x, y and z are red, green and blue. Green must lead red by more than 40, so a
    // red of 60 needs a green of at least 101.
    EXPECT_GT(green.y, green.x + 40) << green.x << " " << green.y << " " << green.z;
    const glm::ivec3 panel = Pixel(CentreOf(*win, "SafeArea/Panel"));
    EXPECT_GT(panel.z, panel.x) << panel.x << " " << panel.y << " " << panel.z;
}

TEST_P(ScreenRenderTest, ThePauseScreenCoversTheHud)
{
    manager->ShowScreen("Ingame");
    Module::Ui::AnimatedScreen* pause = manager->ShowScreen("PauseScreen");
    StepSeconds(0.5f);
    Draw("Pause");
    // The pause screen was shown second and so sorts above the HUD. Its button colour must come
    // through at this spot.
    const glm::ivec3 resume = Pixel(CentreOf(*pause, "SafeArea/Panel/ResumeButton") + glm::vec2(0.0f, 12.0f));
    EXPECT_GT(resume.y, resume.x + 40);
}

// Runs every test above once for each layout derived from a 360 by 640 screen.
INSTANTIATE_TEST_SUITE_P(Layouts, ScreenRenderTest, Testing::PhoneLayouts(360, 640), Testing::LayoutName);
} // namespace
