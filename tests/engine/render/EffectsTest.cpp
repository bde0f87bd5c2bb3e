/*
 * Runs particle systems, trails, skinned meshes, materials and scene lighting without opening a
 * window, and checks them through their public state. The particle and trail tests set a component
 * up, advance the engine in fixed steps of a sixtieth of a second and read back what is left.
 * Binding, material values and lighting take effect in the call itself, so those tests never step.
 * The engine is a fixture member, so each fixture test starts with a fresh one.
 */
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

namespace
{
class EffectsTest : public ::testing::Test
{
protected:
    void Seconds(float s)
    {
        // The float sum of sixtieths drifts a little, so a span can come out one step longer than
        // the exact count: 0.5 s is 30 steps or 31. The checks leave room for that.
        for (float t = 0.0f; t < s; t += 1.0f / 60.0f)
            engine.Step(1.0f / 60.0f);
    }
    Engine::Engine engine{3};
};

TEST_F(EffectsTest, StoppedParticlesLiveOutTheirLifetime)
{
    auto* fx = engine.CreateObject("Smoke").AddComponent<Engine::ParticleSystem>();
    fx->looping = true;
    fx->rateOverTime = 50.0f;
    // Equal bounds give each particle exactly one second. At 50 a second about 25 are alive after
    // 0.5 s and none has expired; 0.3 s after Stop the oldest is about 0.8 s old, and one more
    // second outlasts them all.
    fx->startLifetimeMin = fx->startLifetimeMax = 1.0f;
    fx->Play();
    Seconds(0.5f);
    ASSERT_GT(fx->ParticleCount(), 0);
    fx->Stop();
    EXPECT_FALSE(fx->IsEmitting());
    EXPECT_TRUE(fx->IsPlaying()) << "live particles keep it playing";
    const int live = fx->ParticleCount();
    Seconds(0.3f);
    EXPECT_GT(fx->ParticleCount(), 0);
    EXPECT_LE(fx->ParticleCount(), live) << "no new particles after Stop";
    Seconds(1.0f);
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsPlaying());
}

// An effect of several systems (sparks with dust below them) plays and stops
// whole; an inactive part stays out of it.
TEST_F(EffectsTest, PlayingAnEffectPlaysTheSystemsBelowIt)
{
    auto* sparks = engine.CreateObject("Sparks").AddComponent<Engine::ParticleSystem>();
    Engine::SceneObject& dustObject = engine.CreateObject("Dust");
    dustObject.GetTransform().SetParent(&sparks->GetTransform(), false);
    auto* dust = dustObject.AddComponent<Engine::ParticleSystem>();
    dust->looping = true;
    Engine::SceneObject& offObject = engine.CreateObject("Off");
    offObject.GetTransform().SetParent(&dustObject.GetTransform(), false);
    auto* off = offObject.AddComponent<Engine::ParticleSystem>();
    offObject.SetActive(false);

    sparks->Play();
    EXPECT_TRUE(dust->IsEmitting());
    // No step has run yet, so Play itself must put the first particles into the child.
    EXPECT_GT(dust->ParticleCount(), 0);
    EXPECT_FALSE(off->IsEmitting());
    dust->Stop();
    EXPECT_TRUE(sparks->IsEmitting()) << "a part stops alone";
    // Restarts the stopped child, so the clearing stop below has something to reach in it.
    sparks->Play();
    sparks->Stop(true);
    EXPECT_FALSE(dust->IsEmitting());
    EXPECT_EQ(dust->ParticleCount(), 0);
}

TEST_F(EffectsTest, ParticlesSimulateInGameTimeAndRespectTheMaximum)
{
    auto* fx = engine.CreateObject("Burst").AddComponent<Engine::ParticleSystem>();
    fx->SetMaxParticles(5);
    fx->burstCount = 50;
    fx->startLifetimeMin = fx->startLifetimeMax = 0.5f;
    fx->Play();
    EXPECT_EQ(fx->ParticleCount(), 5);
    engine.time.timeScale = 0.0f;
    Seconds(2.0f);
    EXPECT_EQ(fx->ParticleCount(), 5) << "paused game time freezes particles";
    engine.time.timeScale = 1.0f;
    Seconds(0.6f);
    EXPECT_EQ(fx->ParticleCount(), 0);
    fx->Play();
    fx->Stop(true);
    EXPECT_EQ(fx->ParticleCount(), 0);
}

TEST_F(EffectsTest, TrailForgetsOldPointsAndClears)
{
    Engine::SceneObject& bullet = engine.CreateObject("Bullet");
    auto* trail = bullet.AddComponent<Engine::TrailRenderer>();
    trail->time = 0.1f;
    for (int i = 0; i < 30; ++i)
    {
        bullet.GetTransform().SetPosition({0.0f, 0.0f, static_cast<float>(i)});
        engine.Step(1.0f / 60.0f);
    }
    // At 60 steps a second, 0.1 s holds about 6 points; the range of 5 to 8 allows for the points
    // at either edge. Without expiry there would be about 30.
    EXPECT_LE(trail->Points().size(), 8u);
    EXPECT_GE(trail->Points().size(), 5u);
    trail->Clear();
    EXPECT_TRUE(trail->Points().empty());
}

TEST_F(EffectsTest, SkinPartsBindToBonesByName)
{
    Engine::SceneObject& body = engine.CreateObject("Body");
    Engine::SceneObject& hips = engine.CreateObject("Hips");
    Engine::SceneObject& head = engine.CreateObject("Head");
    hips.GetTransform().SetParent(&body.GetTransform(), false);
    head.GetTransform().SetParent(&hips.GetTransform(), false);
    auto* skin = body.AddComponent<Engine::SkinnedMeshRenderer>();
    // Head sits two levels down and is found; no object is called Tail. Bind returns the number
    // found, while bones keeps one slot per part in the same order, so the unmatched part leaves
    // an empty reference at index 1.
    skin->parts = {{"Head", Engine::MeshKind::Sphere}, {"Tail", Engine::MeshKind::Box}};
    EXPECT_EQ(skin->Bind(), 1);
    ASSERT_EQ(skin->bones.size(), 2u);
    EXPECT_EQ(skin->bones[0].Get(), &head.GetTransform());
    EXPECT_FALSE(skin->bones[1]);
}

TEST(MaterialTest, FloatsByName)
{
    Engine::Material m;
    EXPECT_FLOAT_EQ(m.GetFloat("_Rotation", 7.0f), 7.0f);
    m.SetFloat("_Rotation", 90.0f);
    m.SetFloat("_Rotation", 120.0f);
    EXPECT_TRUE(m.HasProperty("_Rotation"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Rotation"), 120.0f);
}
} // namespace

#include "engine/render/RenderWorld.h"
#include "engine/render/SceneLighting.h"

namespace
{
TEST_F(EffectsTest, SceneLightingSetsTheLocationPalette)
{
    auto* lighting = engine.CreateObject("Location").AddComponent<Engine::SceneLighting>();
    lighting->fogColor = {1.0f, 0.5f, 0.2f, 1.0f};
    lighting->Apply();
    EXPECT_EQ(Engine::RenderWorld::Of(engine).environment.fogColor, glm::vec4(1.0f, 0.5f, 0.2f, 1.0f));
}
} // namespace
