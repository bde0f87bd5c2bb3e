/*
 * Draws the win, pause, unlock and lose screens in several phone layouts and checks that their
 * parts lie inside the window and their main buttons are green. A test saves its progress first,
 * boots the level, brings up a screen through the game or the router, waits for its animation and
 * calls Draw before it reads pixels. Pixel positions are fractions of a part's own rectangle, so
 * they hold in each layout. The second test shows three screens in a row and hides the earlier
 * ones by hand.
 */
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/progression/SaveKeys.h"
#include "game/ui/UISpawner.h"
#include "game/ui/screens/NewSkinLoad.h"
#include "game/ui/screens/UnlockScreen.h"
#include "game/ui/screens/WinScreen.h"
#include "tests/game/ui/screens/ResultScreensWorld.h"
#include "tests/support/LayoutRenderFixture.h"
// Included by name so the build runs this suite with the offscreen GL driver.
#include "tests/support/OffscreenView.h"

#include <string>

namespace
{
using StaticData::SaveKeys;

// Draws the result screens offscreen, upright and on their side, over a
// level in play.
class ResultScreensRenderTest : public Testing::LayoutRenderFixture<ResultScreensWorld>
{
protected:
    // The path starts at the screen's root. A missing part is reported by its path and gives an
    // empty rectangle, so the test can go on to the other parts.
    Engine::Rect ScreenRect(Module::Ui::AnimatedScreen& screen, const std::string& path)
    {
        Engine::Transform* part = screen.GetTransform().Find(path);
        EXPECT_NE(part, nullptr) << path;
        return part ? part->GetSceneObject().GetComponent<Engine::RectTransform>()->GetScreenRect()
                    : Engine::Rect{};
    }

    // Every named part lies inside the window.
    void ExpectOnScreen(Module::Ui::AnimatedScreen& screen, std::initializer_list<const char*> paths)
    {
        for (const char* path : paths)
            ExpectInWindow(ScreenRect(screen, path), path);
    }

    // Green over red and blue, sampled right of the label: the big buttons.
    bool ButtonIsGreen(Module::Ui::AnimatedScreen& screen, const std::string& path)
    {
        const Engine::Rect button = ScreenRect(screen, path);
        // 42 % of the width from the centre is 92 % of the way across: on a button 400 wide, 168
        // to the right of its middle. The smaller shift keeps the sample off the middle line too.
        return Green(Pixel(button.Center() + glm::vec2(button.width * 0.42f, -button.height * 0.15f)));
    }
    static bool Green(glm::ivec3 colour)
    {
        // Green has to lead red by more than 40 and blue by more than 20: 90, 200, 80 passes,
        // while the yellowish 180, 200, 80 does not.
        const bool green = colour.y > colour.x + 40 && colour.y > colour.z + 20;
        if (!green)
            ADD_FAILURE() << colour.x << " " << colour.y << " " << colour.z;
        return green;
    }
};

TEST_P(ResultScreensRenderTest, TheWinScreenFitsAndItsBarFillsTheWeaponFromTheLeft)
{
    Saves().Save(SaveKeys::LevelTextIndex, 3);
    Saves().Save(SaveKeys::Coins, 1520.0f);
    Saves().Save(SaveKeys::Keys, 1);
    // Saved before Boot, like the other values. This win adds 15 %, which gives the 45 % checked
    // below.
    Saves().Save(SaveKeys::RewardFill, 0.3f);
    Boot();
    WinAndWaitForTheWinScreen();
    StepSeconds(3.0f);
    auto* win = Active<UI::WinScreen>("Win");
    ASSERT_NE(win, nullptr);
    Draw("Win");
    ExpectOnScreen(*win, {"SafeArea/Panel/Ribbon", "SafeArea/Panel/NextButton", "SafeArea/Panel/RewardBar",
                          "SafeArea/Counters/Money", "SafeArea/Counters/Keys"});
    EXPECT_TRUE(ButtonIsGreen(*win, "SafeArea/Panel/NextButton"));

    // 45 %: yellow on the left of the weapon, the dark outline on the right.
    const Engine::Rect weapon = ScreenRect(*win, "SafeArea/Panel/RewardBar/Holder/Weapon");
    EXPECT_FLOAT_EQ(win->newSkinLoad->fillImg->GetFillAmount(), 0.45f);
    int yellowLeft = 0;
    int yellowRight = 0;
    // Forty samples: i % 8 picks one of eight heights from 30 % to 65 % of the weapon, and i / 8
    // one of five columns from 5 % to 29 % of its width. The right side mirrors the columns to
    // between 71 % and 95 %, beyond the filled 45 %.
    for (int i = 0; i < 40; ++i)
    {
        const float y = weapon.y + weapon.height * (0.3f + 0.4f * static_cast<float>(i % 8) / 8.0f);
        const float dx = weapon.width * (0.05f + 0.3f * static_cast<float>(i / 8) / 5.0f);
        const glm::ivec3 left = Pixel({weapon.x + dx, y});
        const glm::ivec3 right = Pixel({weapon.x + weapon.width - dx, y});
        // Each comparison adds 0 or 1, so the sums count yellow samples.
        yellowLeft += left.x > 180 && left.y > 150 && left.z < 120;
        yellowRight += right.x > 180 && right.y > 150 && right.z < 120;
    }
    // One hit is enough on the left, where samples may fall beside the weapon's shape; on the
    // right a single one would mean that the fill had gone too far.
    EXPECT_GT(yellowLeft, 0);
    EXPECT_EQ(yellowRight, 0);
}

TEST_P(ResultScreensRenderTest, TheLosePauseAndUnlockScreensFit)
{
    // A win from here fills the bar, which makes the unlock screen follow the win screen.
    Saves().Save(SaveKeys::RewardFill, 0.9f);
    Boot();
    UI::UISpawner::Instance->ShowPauseGameScreen();
    StepSeconds(0.4f);
    auto* pause = Active<Module::Ui::AnimatedScreen>("PauseScreen");
    ASSERT_NE(pause, nullptr);
    Draw("Pause");
    ExpectOnScreen(*pause,
                   {"SafeArea/Panel/Ribbon", "SafeArea/Panel/ResumeButton", "SafeArea/Panel/HomeButton"});
    EXPECT_TRUE(ButtonIsGreen(*pause, "SafeArea/Panel/ResumeButton"));
    pause->HideImmediately();
    // The screen was hidden without its button, so the game has to be resumed by a call of its own
    // before the win can run.
    Game().ResumeGame();

    WinAndWaitForTheWinScreen();
    // Three seconds for the bar to fill and hand over, and 0.3 s for the unlock screen's
    // animation.
    StepSeconds(3.3f);
    auto* unlock = Active<UI::UnlockScreen>("RewardScreen");
    ASSERT_NE(unlock, nullptr);
    Draw("Unlock");
    ExpectOnScreen(*unlock, {"SafeArea/Panel/Ribbon", "SafeArea/Panel/Showcase", "SafeArea/Panel/GetButton",
                             "SafeArea/Panel/NoThanksButton"});
    EXPECT_TRUE(ButtonIsGreen(*unlock, "SafeArea/Panel/GetButton"));
    unlock->HideImmediately();

    // Asks the router directly for the lose screen; the level itself has already been won.
    UI::UISpawner::Instance->OnLose();
    StepSeconds(0.4f);
    auto* lose = Active<Module::Ui::AnimatedScreen>("Lose");
    ASSERT_NE(lose, nullptr);
    Draw("Lose");
    ExpectOnScreen(*lose, {"SafeArea/Panel/Ribbon", "SafeArea/Panel/Cause", "SafeArea/Panel/RetryButton"});
    EXPECT_TRUE(ButtonIsGreen(*lose, "SafeArea/Panel/RetryButton"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ResultScreensRenderTest, Testing::PhoneLayouts(720, 1280),
                         Testing::LayoutName);
} // namespace
