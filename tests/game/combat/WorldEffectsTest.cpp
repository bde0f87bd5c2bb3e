/*
 * Follows damage labels and shoot trails from spawn through movement to their return to the pool,
 * and checks the particle cap. Time is driven by hand: labels run on scaled game time and trails
 * on real time, so the tests change timeScale to tell the two apart. After a return they spawn
 * again and expect the same object back, with its colour, position and points reset.
 */
#include "game/combat/WorldEffects.h"

#include "engine/camera/Camera.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "tests/game/combat/EffectsFixture.h"

#include <glm/geometric.hpp>
#include <string>

namespace
{
using Gameplay::WorldEffects;

class WorldEffectsTest : public EffectsFixture
{
protected:
    WorldEffectsTest()
    {
        Engine::SceneObject& cameraObject = CreateObject("Main Camera");
        cameraObject.SetTag(Engine::Camera::MainCameraTag);
        cameraObject.AddComponent<Engine::Camera>();
        // The camera's height equals the height at which a label over the ground appears, so the
        // direction from a label at (0, 2, 5) to the camera is exactly (0, 0, -1).
        cameraObject.GetTransform().SetPosition({0, 2, -10});

        effects = &CreateWith<WorldEffects>("WorldEffects");
        // The templates are assigned before the first frame, so the component already has them
        // when it starts.
        effects->damageLabelPrefab = {content.LoadTemplate("effects/DamageLabel.json")};
        effects->shootTrailPrefab = {content.LoadTemplate("effects/ShootTrail.json")};
        Step();
    }

    WorldEffects* effects = nullptr;
};

TEST_F(WorldEffectsTest, DamageLabelShowsTheDamageInRedOnlyWhenFatal)
{
    struct Case
    {
        float damage;
        bool fatal;
        const char* text;
        glm::vec4 color;
    };
    const glm::vec4 red{1, 0, 0, 1}, white{1, 1, 1, 1};
    // The numbers test the formatting: 35 must not show decimals, and 0.1, which a float cannot
    // hold exactly, must not show its rounding error.
    for (const Case& c : {Case{17.5f, false, "-17.5", white}, Case{35.0f, true, "-35", red},
                          Case{0.1f, false, "-0.1", white}, Case{100.0f, true, "-100", red}})
    {
        Engine::TextMesh* label = effects->SpawnDamageLabel(c.damage, {0, 0, 0}, c.fatal);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, c.text);
        EXPECT_EQ(label->color, c.color) << c.text;
    }
}

TEST_F(WorldEffectsTest, DamageLabelRisesFacingTheCameraFadesAndReturnsInGameTime)
{
    Engine::TextMesh* label = effects->SpawnDamageLabel(20.0f, {0, 0, 5}, false);
    ASSERT_NE(label, nullptr);
    Engine::Transform& transform = label->GetTransform();
    // The label appears two units above the point it was given.
    EXPECT_EQ(transform.GetPosition(), glm::vec3(0, 2, 5));
    EXPECT_NEAR(glm::dot(transform.Forward(), glm::vec3(0, 0, -1)), 1.0f, 1e-4f) << "faces the camera";

    // Two seconds is longer than a label's whole life, so one that ran on real time would be gone
    // by the end of the pause.
    engine.time.timeScale = 0.0f;
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(label->color.w, 1.0f) << "paused: the label waits";
    EXPECT_FLOAT_EQ(transform.GetPosition().y, 2.0f);

    engine.time.timeScale = 1.0f;
    // The checks fall at 0.45, 0.95 and 1.05 seconds of game time: before the fade, after it with
    // the object still active, and after the return. Over that life the label climbs one unit,
    // from 2 to 3.
    StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(label->color.w, 1.0f) << "the fade waits half a second";
    EXPECT_GT(transform.GetPosition().y, 2.0f);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(label->color.w, 0.0f);
    EXPECT_TRUE(label->GetSceneObject().IsActiveSelf());
    StepSeconds(0.1f);
    EXPECT_NEAR(transform.GetPosition().y, 3.0f, 1e-4f);
    EXPECT_FALSE(label->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(effects->PooledCount(WorldEffects::DamageKey), 1u);

    // The label went back with an alpha of 0, so the reuse must restore its colour as well as its
    // position.
    Engine::TextMesh* again = effects->SpawnDamageLabel(5.0f, {1, 0, 0}, true);
    EXPECT_EQ(again, label) << "taken from the pool";
    EXPECT_TRUE(label->GetSceneObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(label->color.w, 1.0f);
    EXPECT_EQ(transform.GetPosition(), glm::vec3(1, 2, 0));
}

TEST_F(WorldEffectsTest, ShootTrailFliesPastTheTargetAndReturnsInRealTime)
{
    engine.time.timeScale = 0.1f; // the final slow motion does not hold tracers back
    Engine::TrailRenderer* trail = effects->SpawnShootTrail({0, 1, 0}, {0, 1, 10});
    ASSERT_NE(trail, nullptr);
    Engine::Transform& transform = trail->GetTransform();
    EXPECT_EQ(transform.GetPosition(), glm::vec3(0, 1, 0));

    // The trail waits at the muzzle at first. By 0.15 seconds it is at z = 30, which is 20 units
    // beyond a target at z = 10. At this time scale only 0.015 seconds of game time have passed.
    StepSeconds(0.05f);
    EXPECT_EQ(transform.GetPosition(), glm::vec3(0, 1, 0));
    StepSeconds(0.1f);
    EXPECT_NEAR(glm::distance(transform.GetPosition(), glm::vec3(0, 1, 30)), 0.0f, 1e-4f);
    EXPECT_TRUE(trail->GetSceneObject().IsActiveSelf());

    StepSeconds(0.4f);
    EXPECT_FALSE(trail->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(effects->PooledCount(WorldEffects::ShootTrailKey), 1u);

    // Reused: it starts at the new muzzle with none of the old shot's points.
    Engine::TrailRenderer* again = effects->SpawnShootTrail({5, 0, 0}, {5, 0, 1e-6f});
    ASSERT_EQ(again, trail);
    EXPECT_TRUE(trail->Points().empty());
    StepSeconds(0.15f);
    EXPECT_NEAR(glm::distance(transform.GetPosition(), glm::vec3(5, 0, 1e-6f)), 0.0f, 1e-5f)
        << "points this close give no direction: the trail stops at the target";
    // A point kept from the first shot would lie on x = 0, five units away, and fail this at once.
    for (const auto& point : trail->Points())
        EXPECT_LT(glm::distance(point.position, glm::vec3(5, 0, 0)), 1e-3f);
}

TEST_F(WorldEffectsTest, MissingTemplatesAreReportedAndShowNothing)
{
    // The fixture has already assigned both templates, so they are taken away again here. A caller
    // gets null as well as the logged error.
    effects->damageLabelPrefab = {};
    effects->shootTrailPrefab = {};
    EXPECT_EQ(effects->SpawnDamageLabel(1.0f, {0, 0, 0}, false), nullptr);
    EXPECT_EQ(effects->SpawnShootTrail({0, 0, 0}, {1, 0, 0}), nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "no damage label template"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "no shoot trail template"));
}

TEST_F(WorldEffectsTest, MultiplyFXEffectCapsTheEffectAndEverythingBelowIt)
{
    Engine::SceneObject* root =
        Engine::Instantiate(engine, *content.LoadTemplate("effects/particles/BarrelExplosion.json"));
    ASSERT_NE(root, nullptr);
    auto systems = root->GetComponentsInChildren<Engine::ParticleSystem>(true);
    // There must be a system below the root, or the cap on children would go untested.
    ASSERT_GT(systems.size(), 1u);
    // One child is switched off to show that the cap reaches inactive objects too.
    systems.back()->GetSceneObject().SetActive(false);

    effects->MultiplyFXEffect(*root->GetComponent<Engine::ParticleSystem>(), 7);
    for (Engine::ParticleSystem* system : systems)
        EXPECT_EQ(system->GetMaxParticles(), 7) << system->GetName();
}
} // namespace
