#include "engine/physics/RaycastHit.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/bots/BotsInLevelWorld.h"
#include "tests/support/OffscreenView.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
constexpr int Width = 1280, Height = 720;

// The level of two enemies, a citizen and two barrels drawn offscreen; set
// LONGSHOT_SCREEN_SHOTS to a folder to look at the frames.
class BotsInLevelRenderTest : public BotsInLevelWorld
{
protected:
    void SetUp() override
    {
        if (!view.Open(Width, Height))
            GTEST_SKIP() << "no OpenGL context on this machine";
        ASSERT_TRUE(Ready()) << "the level did not load";
        Engine::UiSystem::Of(engine).screenSize = {Width, Height};
        Engine::Camera::Main(engine)->SetTargetSize(Width, Height);
        Step();
    }

    void TearDown() override { view.Close(); }

    void Draw(const std::string& name) { view.Draw(engine, name); }

    // Where a world point lands on the screen, in pixels from the bottom left.
    glm::vec2 OnScreen(glm::vec3 world)
    {
        const glm::vec3 viewport = Engine::Camera::Main(engine)->WorldToViewportPoint(world);
        return {viewport.x * Width, viewport.y * Height};
    }

    static bool Reddish(glm::ivec3 c) { return c.x > 150 && c.y < 110 && c.z < 110; }

    Testing::OffscreenView view;
};

// Alive, alerted and firing, hit in the body (its bar over its head, red for
// the health left and dark for the rest), and fallen after a head shot.
TEST_F(BotsInLevelRenderTest, AHitEnemyShowsItsBarOverItsHeadAndFallsWhenKilled)
{
    Draw("BotsAlive");
    FireAt(enemy1->GetTransform().GetPosition() + glm::vec3(1.5f, 0.0f, 0.0f));
    StepSeconds(4.0f);
    Draw("BotsAlerted");

    FireAt(PartCentre(*enemy1, BodyPart::Body));
    StepSeconds(0.2f);
    Draw("BotsHit");
    UI::HealthBar* bar = enemy1->botUI->HealthBar();
    ASSERT_TRUE(bar->holder->IsActiveInHierarchy());
    const auto* fill = bar->barFill->GetSceneObject().GetComponent<Engine::RectTransform>();
    ASSERT_NE(fill, nullptr);
    // Canvas units of the fill, placed in the world by the bar's panel.
    const Engine::Rect rect = fill->GetScreenRect();
    const Engine::Transform& panel = bar->holder->GetTransform();
    const float filled = bar->barFill->GetFillAmount();
    const glm::vec2 full =
        OnScreen(panel.TransformPoint({rect.Min().x + rect.Width() * filled * 0.5f, rect.Center().y, 0.0f}));
    const glm::vec2 empty = OnScreen(
        panel.TransformPoint({rect.Max().x - rect.Width() * (1.0f - filled) * 0.5f, rect.Center().y, 0.0f}));
    EXPECT_TRUE(Reddish(view.Pixel(full))) << "health left";
    EXPECT_FALSE(Reddish(view.Pixel(empty))) << "health lost";
    EXPECT_LT(full.x, empty.x) << "filled from the left as the player sees it";
    EXPECT_GT(full.y, OnScreen(PartCentre(*enemy1, BodyPart::Head)).y) << "over the head";

    StepSeconds(0.4f);
    FireAt(PartCentre(*enemy1, BodyPart::Head));
    StepSeconds(0.3f);
    Draw("BotsDying");
    StepSeconds(2.7f);
    Draw("BotsDead");
    EXPECT_TRUE(enemy1->Health()->IsDead());

    // The last enemy standing wears a thin red rim: the outline's width of 1
    // is a pixel or so on screen, not a slab around the body.
    ASSERT_FALSE(enemy2->FocusOutlines().empty());
    const glm::vec2 torso = OnScreen(PartCentre(*enemy2, BodyPart::Body));
    auto rim = [](glm::ivec3 c) { return c.x > 200 && c.y < 70 && c.z < 100; };
    int x = static_cast<int>(torso.x);
    while (x > torso.x - 60 && !rim(view.Pixel({static_cast<float>(x), torso.y})))
        --x;
    int width = 0;
    while (rim(view.Pixel({static_cast<float>(x - width), torso.y})))
        ++width;
    EXPECT_GE(width, 1) << "no outline left of the torso";
    EXPECT_LE(width, 3);
}

// The barrels go up together and throw the enemy beside them.
TEST_F(BotsInLevelRenderTest, ABarrelChainThrowsTheEnemyBesideIt)
{
    FireAt(Named("Barrel")->GetTransform().GetPosition() + glm::vec3(0.0f, 0.5f, 0.0f));
    StepSeconds(0.3f);
    Draw("BarrelsBlast");
    StepSeconds(0.5f);
    Draw("BarrelsThrow");
    StepSeconds(2.2f);
    Draw("BarrelsAfter");
    EXPECT_TRUE(enemy2->Health()->IsDead());
}
// A shot into the tower at the left of the street throws stone chips and
// dust off its wall, where the shot landed.
TEST_F(BotsInLevelRenderTest, AShotIntoAWallShowsItsImpactWhereItLands)
{
    const glm::vec3 camera = Engine::Camera::Main(engine)->GetTransform().GetPosition();
    const glm::vec3 aim{-9.0f, 4.0f, 22.0f};
    Engine::RaycastHit hit;
    ASSERT_TRUE(Engine::Physics::Raycast(camera + glm::normalize(aim - camera), glm::normalize(aim - camera),
                                         100.0f, Engine::LayerMask::All(), hit));
    ASSERT_EQ(hit.collider->GetSceneObject().GetTag(), "Attackable")
        << hit.collider->GetSceneObject().GetName();
    const glm::vec2 landed = OnScreen(hit.point);
    // The most any pixel near where the shot landed changed.
    auto near = [&]
    {
        std::vector<glm::ivec3> pixels;
        for (int dy = -8; dy <= 8; dy += 2)
            for (int dx = -8; dx <= 8; dx += 2)
                pixels.push_back(view.Pixel(landed + glm::vec2(dx, dy)));
        return pixels;
    };
    Draw("WallBefore");
    const std::vector<glm::ivec3> before = near();
    FireAt(aim);
    StepSeconds(0.2f);
    Draw("WallImpact");
    const std::vector<glm::ivec3> after = near();
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
    {
        const glm::ivec3 d = glm::abs(after[i] - before[i]);
        changed += d.x + d.y + d.z > 50 ? 1 : 0;
    }
    EXPECT_GE(changed, 10) << "of " << before.size() << " pixels round where the shot landed, " << landed.x
                           << ", " << landed.y << " hit " << hit.point.x << " " << hit.point.y << " "
                           << hit.point.z;
}
} // namespace
