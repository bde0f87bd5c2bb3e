#include "tests/game/bots/BotsInLevelWorld.h"

#include <gtest/gtest.h>

namespace
{
using BotsInLevelTest = BotsInLevelWorld;

// A shot past an enemy alerts it and no one else: it flinches, takes aim
// 0.2 s later, fires its first shot at 3.7 s and one every 5.5 s after, each
// with a tracer, and the player's health drops with each hit; the HUD's
// marker flashes towards it. The other enemy, alerted later with an aim
// chance of 0, fires as often and never hits.
TEST_F(BotsInLevelTest, AShotPastAnEnemyAlertsItAndItShootsBack)
{
    ASSERT_TRUE(Ready()) << "the level did not load";
    int shootStarts = 0;
    std::vector<Engine::SceneObject*> shots;
    Engine::ScopedConnection started = enemy1->Shoot()->OnShootStart.Subscribe([&] { ++shootStarts; });
    Engine::ScopedConnection fired =
        enemy1->Shoot()->OnShoot.Subscribe([&](Engine::SceneObject* s) { shots.push_back(s); });
    Engine::Animator* rig = enemy1->GetComponent<Entities::RagdollController>()->anim.Get();
    ASSERT_NE(rig, nullptr);
    // The HUD's marker hears the hit first: where its indicator stands then.
    auto* marker = engine.Scenes().FindObjectOfType<UI::DamageMarkerUI>();
    ASSERT_TRUE(marker && marker->marker && marker->indicator);
    std::vector<float> markerFlashes;
    Engine::ScopedConnection flashed = player->React()->AttackedEvent().Subscribe(
        [&]
        {
            if (marker->marker->GetSceneObject().IsActiveInHierarchy())
                markerFlashes.push_back(marker->indicator->anchoredPosition.x);
        });

    // Into the ground a metre and a half beside it: inside its zone, clear
    // of its body.
    FireAt(enemy1->GetTransform().GetPosition() + glm::vec3(1.5f, 0.0f, 0.0f));
    ASSERT_TRUE(StepUntilAlerted(*enemy1));
    Step();
    EXPECT_TRUE(enemy2->React()->ZoneCollider()->IsEnabled()) << "the other enemy is too far to hear it";
    EXPECT_TRUE(rig->IsInState("React")) << rig->GetCurrentStateName();
    EXPECT_FLOAT_EQ(enemy1->Health()->Health(), enemy1->Health()->initialHealth) << "a miss does no damage";
    EXPECT_EQ(shootStarts, 0);
    StepSeconds(0.15f);
    EXPECT_EQ(shootStarts, 0);
    StepSeconds(0.05f);
    EXPECT_EQ(shootStarts, 1) << "aims 0.2 s after the alert";

    const float full = player->Health()->Health();
    StepSeconds(3.45f); // 3.67 s after the alert
    EXPECT_TRUE(shots.empty());
    EXPECT_FLOAT_EQ(player->Health()->Health(), full);
    StepSeconds(0.1f);
    ASSERT_EQ(shots.size(), 1u) << "the first shot leaves at 3.7 s";
    EXPECT_EQ(shots[0], enemy1->controlPoint.Get());
    EXPECT_EQ(holder->LastShooter(), enemy1->controlPoint.Get());
    bool tracer = false;
    for (const Engine::TrailRenderer* trail : engine.Scenes().FindObjectsOfType<Engine::TrailRenderer>())
        tracer = tracer || trail->IsActiveAndEnabled();
    EXPECT_TRUE(tracer) << "the shot draws a tracer";
    EXPECT_TRUE(enemy1->Shoot()->currentWeapon->GetSceneObject().IsActiveInHierarchy()) << "gun in hand";

    StepSeconds(0.5f);
    const float afterOne = player->Health()->Health();
    EXPECT_LT(afterOne, full) << "an aim chance of 1 hits the body";
    ASSERT_EQ(markerFlashes.size(), 1u) << "the HUD marker flashes on the hit";
    EXPECT_LT(markerFlashes[0], 0.0f) << "towards the enemy left of the view";

    StepSeconds(5.5f); // 9.75 s
    EXPECT_EQ(shots.size(), 2u) << "the second shot leaves at 9.2 s";
    EXPECT_LT(player->Health()->Health(), afterOne);

    // The second enemy: one shot beside it, then a shot of its own 3.7 s
    // later that goes wide.
    std::vector<Engine::SceneObject*> wide;
    Engine::ScopedConnection fired2 =
        enemy2->Shoot()->OnShoot.Subscribe([&](Engine::SceneObject* s) { wide.push_back(s); });
    FireAt(enemy2->GetTransform().GetPosition() + glm::vec3(1.5f, 0.0f, -1.0f));
    ASSERT_TRUE(StepUntilAlerted(*enemy2));
    const float beforeWide = player->Health()->Health();
    StepSeconds(4.0f); // enemy 1 fires at 14.7 s, so not yet
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(shots.size(), 2u);
    EXPECT_FLOAT_EQ(player->Health()->Health(), beforeWide) << "an aim chance of 0 never hits";
    EXPECT_EQ(holder->LastShooter(), enemy2->controlPoint.Get());
}

// A body shot of the sniper's 50 leaves 20 of 70 and shows "50" and the bar;
// a head shot after the cooldown deals 100, shows the 20 left as fatal, and
// the body falls: animator off, ragdoll on, thrown away from the shot and
// at rest on the ground. The registry counts it and the head shot, and the
// last enemy standing is outlined.
TEST_F(BotsInLevelTest, ABodyShotThenAHeadShotKillAndTheBodyFalls)
{
    ASSERT_TRUE(Ready()) << "the level did not load";
    std::vector<std::pair<BotType, int>> deaths;
    Engine::ScopedConnection died =
        holder->OnBotDie.Subscribe([&](BotType type, int count) { deaths.emplace_back(type, count); });
    Bots::BotUI* ui = enemy1->botUI.Get();
    ASSERT_NE(ui, nullptr);
    UI::HealthBar* bar = ui->HealthBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->holder->IsActiveInHierarchy()) << "no bar before the first hit";

    FireAt(PartCentre(*enemy1, BodyPart::Body));
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(enemy1->Health()->Health(), 20.0f);
    EXPECT_EQ(Labels(), (std::vector<std::pair<std::string, bool>>{{"-50", false}}));
    ASSERT_TRUE(bar->holder->IsActiveInHierarchy()) << "the bar shows after a hit";
    EXPECT_NEAR(bar->barFill->GetFillAmount(), 20.0f / 70.0f, 1e-4f);
    const auto* canvas = bar->holder->GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->IsWorldSpace());
    EXPECT_GT(bar->holder->GetTransform().GetPosition().y, PartCentre(*enemy1, BodyPart::Head).y)
        << "over the head";
    // Faces the camera: the canvas's +z runs from the eye to the bar.
    const glm::vec3 eye = Engine::Camera::Main(engine)->GetTransform().GetPosition();
    const glm::vec3 barPosition = bar->holder->GetTransform().GetPosition();
    EXPECT_GT(glm::dot(bar->holder->GetTransform().Forward(), glm::normalize(barPosition - eye)), 0.99f);

    auto* ragdoll = enemy1->GetComponent<Entities::RagdollController>();
    Engine::Animator* rig = enemy1->GetComponent<Entities::RagdollController>()->anim.Get();
    ASSERT_TRUE(ragdoll && rig);
    Engine::Transform& hips = ragdoll->HipsRoot()->GetTransform();
    EXPECT_TRUE(rig->IsEnabled());

    StepSeconds(0.5f);
    const glm::vec3 standing = hips.GetPosition();
    FireAt(PartCentre(*enemy1, BodyPart::Head));
    StepSeconds(0.1f);
    EXPECT_TRUE(enemy1->Health()->IsDead());
    EXPECT_EQ(holder->HeadShots(), 1);
    std::vector<std::pair<std::string, bool>> labels = Labels();
    EXPECT_NE(std::find(labels.begin(), labels.end(), std::pair<std::string, bool>{"-20", true}),
              labels.end())
        << "the overkill shows what was left, in red";
    EXPECT_FALSE(bar->holder->IsActiveInHierarchy()) << "the bar goes with the bot";
    EXPECT_FALSE(rig->IsEnabled()) << "the dead body is left to physics";
    for (const auto& body : ragdoll->RigidBodies())
        EXPECT_FALSE(body->isKinematic) << body->GetSceneObject().GetName();
    EXPECT_EQ(deaths, (std::vector<std::pair<BotType, int>>{{BotType::Enemy, 1}}));
    ASSERT_FALSE(enemy2->FocusOutlines().empty()) << "the last enemy is outlined";
    for (const auto& rim : enemy2->FocusOutlines())
        EXPECT_TRUE(rim->IsEnabled());
    EXPECT_TRUE(enemy1->FocusOutlines().empty());

    float highest = standing.y;
    for (int i = 0; i < 180; ++i)
    {
        Step();
        highest = std::max(highest, hips.GetPosition().y);
    }
    const glm::vec3 fallen = hips.GetPosition();
    EXPECT_GT(fallen.z - standing.z, 0.3f) << "thrown away from the player's shot";
    EXPECT_LT(highest - standing.y, 2.0f) << "lifted, not launched into the sky";
    EXPECT_LT(fallen.y, standing.y - 0.4f) << "lying down";
    EXPECT_GT(fallen.y, 0.1f) << "on the ground, not through it";
    EXPECT_LT(glm::length(ragdoll->RigidBodies()[0]->GetVelocity()), 0.5f) << "at rest after 3 s";
}

// A shot at the far barrel sets it off; its blast sets off the barrel next
// to Enemy_2, whose blast kills it, and the citizen well outside both rings
// lives on.
TEST_F(BotsInLevelTest, ABarrelBlastKillsInItsRangeAndSetsOffTheNextBarrel)
{
    ASSERT_TRUE(Ready()) << "the level did not load";
    Engine::SceneObject* barrel = Named("Barrel");
    Engine::SceneObject* barrel2 = Named("Barrel_2");
    ASSERT_TRUE(barrel && barrel2);
    const glm::vec3 hipsBefore = Part(*enemy2, "Character/Hips")->GetTransform().GetPosition();
    FireAt(barrel->GetTransform().GetPosition() + glm::vec3(0.0f, 0.5f, 0.0f));
    StepSeconds(0.3f);
    EXPECT_TRUE(HasExploded(*barrel));
    EXPECT_TRUE(HasExploded(*barrel2)) << "the chain";
    EXPECT_TRUE(enemy2->Health()->IsDead()) << "inside the second barrel's blast";
    EXPECT_FALSE(enemy1->Health()->IsDead());
    EXPECT_FALSE(citizen->Health()->IsDead());
    EXPECT_FALSE(enemy2->GetComponent<Entities::RagdollController>()->anim->IsEnabled());
    StepSeconds(2.0f);
    const glm::vec3 hipsAfter = Part(*enemy2, "Character/Hips")->GetTransform().GetPosition();
    EXPECT_GT(hipsAfter.y, 0.1f) << "not through the ground";
    const glm::vec3 away = hipsBefore - barrel2->GetTransform().GetPosition();
    const glm::vec3 moved = hipsAfter - hipsBefore;
    EXPECT_GT(away.x * moved.x + away.z * moved.z, 0.0f) << "thrown away from the blast that killed it";
    EXPECT_EQ(game->State(), GameState::InGame);
}

// A citizen's death loses the level with that cause, and is no kill.
TEST_F(BotsInLevelTest, ACitizenShotDeadLosesTheLevel)
{
    ASSERT_TRUE(Ready()) << "the level did not load";
    int kills = 0;
    Engine::ScopedConnection died = holder->OnBotDie.Subscribe([&](BotType, int) { ++kills; });
    FireAt(PartCentre(*citizen, BodyPart::Head));
    StepSeconds(0.2f);
    EXPECT_TRUE(citizen->Health()->IsDead());
    EXPECT_EQ(game->State(), GameState::Lose);
    EXPECT_EQ(game->LoseCause(), LoseCause::CitizenDead);
    EXPECT_EQ(kills, 0);
}
} // namespace
