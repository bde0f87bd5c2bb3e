#include "tests/game/ui/screens/HudFixture.h"
#include "tests/support/LayoutRenderFixture.h"
// Included by name so the build runs this suite with the offscreen GL driver.
#include "tests/support/OffscreenView.h"

#include <cstdlib>
#include <memory>

namespace
{
// Draws the HUD offscreen, upright and on its side, mid-level: scope on,
// a magazine half spent, some health lost.
class InGameRenderTest : public Testing::LayoutRenderFixture<HudWorld>
{
protected:
    void SetUp() override
    {
        LayoutRenderFixture::SetUp();
        // A skip in the base SetUp does not end this one, so it has to be asked for.
        if (IsSkipped())
            return;
        // Replaces the 1080 by 1920 that the HudWorld constructor set, so that the camera matches
        // the layout.
        camera->SetTargetSize(GetParam().width, GetParam().height);
    }

    void ExpectOnScreen(const char* path)
    {
        ExpectInWindow(PartOf<Engine::RectTransform>(path).GetScreenRect(), path);
    }

    // An enemy standing at `position` hits the player; its marker then shows
    // at its brightest.
    void HitFrom(glm::vec3 position)
    {
        Engine::SceneObject& enemy = CreateObject("Enemy");
        enemy.GetTransform().SetPosition(position);
        TestDamageMarker::shooter = &enemy;
        react->AttackedEvent().Raise();
        StepSeconds(0.2f);
    }
};

TEST_P(InGameRenderTest, BeforeTheStartOnlyTheScopeControlShows)
{
    ShowHud();
    Draw("IngameReady");
    ExpectOnScreen(ScopeButton);
    const glm::ivec3 scopeControl = Pixel(CentreOf(ScopeButton) + glm::vec2(0.0f, 30.0f));
    const glm::ivec3 playArea = Pixel({GetParam().width * 0.5f, GetParam().height * 0.5f});
    // Differing colours show that the control was drawn over what fills the middle of the screen.
    EXPECT_NE(scopeControl, playArea);
}

TEST_P(InGameRenderTest, DuringPlayEveryControlFitsTheScreen)
{
    GiveWeapon(10);
    ShowHud();
    Tap({GetParam().width * 0.5f, GetParam().height * 0.6f});
    StepSeconds(0.3f);
    health->OnHealthChanged.Raise(0.6f);
    shoot->Shoot();
    shoot->Shoot();
    pointer.Press(CentreOf(ScopeButton));
    StepSeconds(0.1f);
    HitFrom({-6.0f, 1.0f, 20.0f});
    Draw("IngameScope");
    EXPECT_FLOAT_EQ(PartOf<Engine::Image>("SafeArea/Content/HealthBar/Holder/Back/Fill").GetFillAmount(),
                    0.6f);
    for (const char* path :
         {"SafeArea/Content/HealthBar", "SafeArea/Content/PauseButton", "SafeArea/Content/Ammo", CancelButton,
          ScopeButton, "SafeArea/DragAreas/LeftArea", "SafeArea/DragAreas/RightArea"})
        ExpectOnScreen(path);
    // The green of the health left.
    const glm::ivec3 health =
        Pixel(CentreOf("SafeArea/Content/HealthBar/Holder/Back/Fill") - glm::vec2(20.0f, 0.0f));
    EXPECT_GT(health.y, health.x + 40) << health.x << " " << health.y << " " << health.z;
    // The red cancel control.
    const glm::ivec3 cancel = Pixel(CentreOf(CancelButton) + glm::vec2(0.0f, 18.0f));
    EXPECT_GT(cancel.x, cancel.y + 60) << cancel.x << " " << cancel.y << " " << cancel.z;
    pointer.Release();
    Step(3);
    shoot->OnReload.Raise(1.0f);
    StepSeconds(0.6f);
    Draw("IngameReload");
    ExpectOnScreen("SafeArea/Content/ReloadBar");
}

// A hit from an enemy off to the left: the marker's point is drawn on the
// left of its ring and nowhere else.
TEST_P(InGameRenderTest, AHitFromTheLeftDrawsTheMarkerOnTheLeft)
{
    GiveWeapon(10);
    ShowHud();
    Tap({GetParam().width * 0.5f, GetParam().height * 0.6f});
    StepSeconds(0.3f);
    HitFrom({-30.0f, 0.0f, 5.0f});
    Draw("IngameHitFromLeft");
    const auto& marker = PartOf<Engine::RectTransform>("SafeArea/DamageMarker/Marker");
    const glm::vec2 centre = marker.GetScreenRect().Center();
    const float reach = marker.GetPlacement().rect.Width() * 0.5f * 0.8f;
    auto red = [](glm::ivec3 c) { return c.x > c.y + 80 && c.x > c.z + 60; };
    const glm::ivec3 left = Pixel(centre - glm::vec2(reach, 0.0f));
    EXPECT_TRUE(red(left)) << left.x << " " << left.y << " " << left.z;
    for (glm::vec2 elsewhere : {glm::vec2(reach, 0.0f), glm::vec2(0.0f, reach), glm::vec2(0.0f, -reach)})
    {
        const glm::ivec3 c = Pixel(centre + elsewhere);
        EXPECT_FALSE(red(c)) << elsewhere.x << ", " << elsewhere.y << ": " << c.x << " " << c.y << " " << c.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, InGameRenderTest, Testing::PhoneLayouts(720, 1280), Testing::LayoutName);
} // namespace
