/*
 * Checks two parts of the HUD, the ammo display and the reload bar, through the objects a player
 * would see. The fixtures find those parts by path, so the HUD must be shown before any helper is
 * used. Shots go through the real shoot controller and reach the display from there, while reloads
 * are started on the bar directly and followed by stepping time.
 */
#include "engine/ui/Text.h"
#include "tests/game/ui/screens/HudFixture.h"

#include <string>
#include <vector>

namespace
{
class AmmoDisplayTest : public HudWorld
{
protected:
    UI::AmmoDisplay& Display() { return PartOf<UI::AmmoDisplay>("SafeArea/Content/Ammo"); }
    Engine::Image& BarFill() { return PartOf<Engine::Image>("SafeArea/Content/Ammo/Bar/Back/Fill"); }
    const std::string& BarText() { return PartOf<Engine::Text>("SafeArea/Content/Ammo/Bar/Count").text; }

    // Which cartridge icons show their bright picture.
    std::vector<bool> IconsOn()
    {
        std::vector<bool> on;
        for (const auto& icon : Display().AmmoBullets())
            on.push_back(icon->activated->GetSceneObject().IsActiveSelf());
        return on;
    }

    // Fires with no time in between, so no frame runs from one shot to the next.
    void Fire(int shots)
    {
        for (int i = 0; i < shots; ++i)
            shoot->Shoot();
    }
};

// Magazines up to five rounds show icons, larger ones the bar.
TEST_F(AmmoDisplayTest, TheFormatFollowsTheMagazineSize)
{
    struct Case
    {
        int ammo;
        bool icons;
    };
    // The sizes 5 and 6 lie on either side of the limit, 1 and 24 well away from it.
    for (const Case c : {Case{1, true}, Case{5, true}, Case{6, false}, Case{24, false}})
    {
        SCOPED_TRACE(c.ammo);
        GiveWeapon(c.ammo);
        ShowHud();
        EXPECT_EQ(Display().CounterFormat(), c.icons);
        EXPECT_EQ(Display().AmmoBullets().size(), c.icons ? static_cast<std::size_t>(c.ammo) : 0u);
        // Both groups stay hidden until the scope comes on.
        EXPECT_FALSE(Part("SafeArea/Content/Ammo/Counter").IsActiveSelf());
        EXPECT_FALSE(Part("SafeArea/Content/Ammo/Bar").IsActiveSelf());
        // The HUD is taken down after each case, so the next ShowHud chooses the format anew for
        // the next weapon.
        hud->HideImmediately();
        Step(2);
    }
}

// Icons go out from the end of the row: with four rounds the first shot darkens index 3, and two
// more darken 2 and 1.
TEST_F(AmmoDisplayTest, IconsGoOutOneByOneAndComeBackOnReset)
{
    GiveWeapon(4);
    ShowHud();
    ASSERT_EQ(Display().AmmoBullets().size(), 4u);
    for (const auto& icon : Display().AmmoBullets())
        EXPECT_EQ(icon->activated->sprite, "bullet");
    Fire(1);
    EXPECT_EQ(IconsOn(), (std::vector<bool>{true, true, true, false}));
    Fire(2);
    EXPECT_EQ(IconsOn(), (std::vector<bool>{true, false, false, false}));
    Display().Reset();
    EXPECT_EQ(IconsOn(), (std::vector<bool>{true, true, true, true}));
    // Laid out side by side, not stacked.
    const auto& icons = Display().AmmoBullets();
    EXPECT_GT(icons[1]->GetSceneObject().GetComponent<Engine::RectTransform>()->GetScreenRect().Center().x,
              icons[0]->GetSceneObject().GetComponent<Engine::RectTransform>()->GetScreenRect().Center().x +
                  20.0f);
}

TEST_F(AmmoDisplayTest, TheBarShowsTheShareLeftAndTheCount)
{
    GiveWeapon(10);
    ShowHud();
    EXPECT_EQ(BarText(), "x10");
    EXPECT_FLOAT_EQ(BarFill().GetFillAmount(), 1.0f);
    // Three of ten rounds gone leave 7, so the fill is 7 / 10 = 0.7.
    Fire(3);
    EXPECT_EQ(BarText(), "x7");
    EXPECT_FLOAT_EQ(BarFill().GetFillAmount(), 0.7f);
    Display().Reset();
    EXPECT_EQ(BarText(), "x10");
    EXPECT_FLOAT_EQ(BarFill().GetFillAmount(), 1.0f);
}

TEST_F(AmmoDisplayTest, ToggleShowsOnlyTheChosenFormat)
{
    GiveWeapon(10);
    ShowHud();
    Display().Toggle(true);
    EXPECT_TRUE(Part("SafeArea/Content/Ammo/Bar").IsActiveSelf());
    EXPECT_FALSE(Part("SafeArea/Content/Ammo/Counter").IsActiveSelf());
    Display().Toggle(false);
    EXPECT_FALSE(Part("SafeArea/Content/Ammo/Bar").IsActiveSelf());
}

TEST_F(AmmoDisplayTest, TheFormatIsChosenOnceFromTheMagazineAtTheStart)
{
    GiveWeapon(3);
    ShowHud();
    Fire(3);
    // A bigger weapon later does not turn the icons into a bar.
    GiveWeapon(12);
    // Raised by hand with more rounds than there are icons. The display must cope with 12 while it
    // still holds three.
    shoot->OnShoot.Raise(12);
    EXPECT_TRUE(Display().CounterFormat());
    EXPECT_EQ(Display().AmmoBullets().size(), 3u);
}

// The HUD comes up before there is a weapon, so the format can't be settled then. The start of the
// level has to do it.
TEST_F(AmmoDisplayTest, AWeaponEquippedAfterTheHudCameUpIsShownWhenTheLevelStarts)
{
    ShowHud();
    GiveWeapon(4);
    StartLevel();
    EXPECT_TRUE(Display().CounterFormat());
    EXPECT_EQ(Display().AmmoBullets().size(), 4u);
}

class ReloadBarTest : public HudWorld
{
protected:
    UI::ReloadBar& Bar() { return PartOf<UI::ReloadBar>("SafeArea/Content/ReloadBar"); }
    Engine::Image& Fill() { return PartOf<Engine::Image>("SafeArea/Content/ReloadBar/Holder/Back/Fill"); }
    bool HolderShown() { return Part("SafeArea/Content/ReloadBar/Holder").IsActiveSelf(); }
};

// The bar runs for 1.5 + 0.5 = 2 s of game time. At half speed, 2 s of stepping give 1 s and a
// fill of 0.5, the pause adds nothing, 1.9 s more make 1.95 s, and the last 0.2 s pass the end at
// 2.05 s.
TEST_F(ReloadBarTest, FillsInGameTimeOverHalfASecondMoreThanTheReload)
{
    ShowHud();
    StartLevel();
    EXPECT_FALSE(HolderShown());
    int completions = 0;
    // Game time: at half speed the bar's 2 s take 4 s, and the pause holds it.
    engine.time.timeScale = 0.5f;
    Bar().ActivateReload(1.5f, [&] { ++completions; });
    EXPECT_TRUE(HolderShown());
    EXPECT_FLOAT_EQ(Fill().GetFillAmount(), 0.0f);
    StepSeconds(2.0f);
    EXPECT_NEAR(Fill().GetFillAmount(), 0.5f, 0.03f);
    engine.time.timeScale = 0.0f;
    StepSeconds(1.0f);
    EXPECT_NEAR(Fill().GetFillAmount(), 0.5f, 0.03f) << "paused";
    engine.time.timeScale = 0.5f;
    StepSeconds(1.9f);
    EXPECT_EQ(completions, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(HolderShown());
    // Runs on well past the end to show that the callback is not called a second time.
    StepSeconds(1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(ReloadBarTest, ANewReloadRestartsTheBarAndOnlyItsCallbackRuns)
{
    ShowHud();
    StartLevel();
    std::vector<int> done;
    Bar().ActivateReload(1.0f, [&] { done.push_back(1); });
    StepSeconds(0.5f);
    Bar().ActivateReload(1.0f, [&] { done.push_back(2); });
    EXPECT_FLOAT_EQ(Fill().GetFillAmount(), 0.0f);
    // The second reload needs 1.0 + 0.5 = 1.5 s from its start. The first would have ended 1.0 s
    // after the restart, so its callback would also show up within these 1.6 s if it were still
    // alive.
    StepSeconds(1.6f);
    EXPECT_EQ(done, (std::vector<int>{2}));
}
} // namespace
