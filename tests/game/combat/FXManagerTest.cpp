/*
 * Checks the pooling of particle effects: an effect is taken from its pool or built on demand,
 * played at a point for a set time, then put back under its enum name. The tests count both the
 * pooled instances and the particle systems in the whole scene, so growth and reuse show up as
 * numbers. Comparing the returned pointers tells a reused effect from a new one. One manager is
 * registered at a time, so a test that needs a fresh one has to clear the old one first.
 */
#include "game/combat/FXManager.h"

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "tests/game/combat/EffectsFixture.h"

#include <glm/gtc/quaternion.hpp>
#include <set>
#include <vector>

namespace
{
using Gameplay::FXManager;

class FXManagerTest : public EffectsFixture
{
};

TEST_F(FXManagerTest, PrePoolsEachEffectStoppedUnderItsName)
{
    FXManager& manager = MakeManager();

    EXPECT_EQ(manager.PooledCount("SniperShoot"), static_cast<std::size_t>(SniperPooled));
    EXPECT_EQ(manager.PooledCount("StoneShoot"), 1u);
    EXPECT_EQ(manager.PooledCount("HeadShot"), 0u);
    // Two for SniperShoot and one for StoneShoot; HeadShot asks for none ahead of time.
    EXPECT_EQ(EffectCount(), static_cast<std::size_t>(SniperPooled + 1));
    for (Engine::ParticleSystem* effect : engine.Scenes().FindObjectsOfType<Engine::ParticleSystem>(true))
        EXPECT_FALSE(effect->IsPlaying()) << effect->GetName();
}

TEST_F(FXManagerTest, PoolGrowsToPeakDemandAndThenBuildsNothing)
{
    FXManager& manager = MakeManager();
    constexpr int Peak = 5;

    std::set<Engine::ParticleSystem*> first;
    // The set keeps one copy of each pointer, so a size below five would mean that some effect was
    // handed out twice.
    for (int i = 0; i < Peak; ++i)
        first.insert(manager.SpawnFX(FxEnum::SniperShoot, {0, 0, 0}, 1.0f));
    EXPECT_EQ(first.size(), static_cast<std::size_t>(Peak)) << "a playing effect is never handed out twice";
    EXPECT_EQ(manager.PooledCount("SniperShoot"), 0u);
    // Two were pooled and three more had to be built, which with the idle StoneShoot instance
    // makes six.
    EXPECT_EQ(EffectCount(), static_cast<std::size_t>(Peak + 1));

    StepSeconds(1.1f);
    // The three built on demand come back too, so the pool stays at the peak of five instead of
    // shrinking to its configured two.
    EXPECT_EQ(manager.PooledCount("SniperShoot"), static_cast<std::size_t>(Peak));

    std::set<Engine::ParticleSystem*> second;
    for (int i = 0; i < Peak; ++i)
        second.insert(manager.SpawnFX(FxEnum::SniperShoot, {0, 0, 0}, 1.0f));
    EXPECT_EQ(second, first) << "the second burst is served from the pool";
    EXPECT_EQ(EffectCount(), static_cast<std::size_t>(Peak + 1));
}

// The play time is real time: neither the final slow motion nor the pause
// keeps an effect out of its pool.
TEST_F(FXManagerTest, EffectGoesBackToItsPoolAfterItsPlayTimeInRealTime)
{
    for (float timeScale : {1.0f, 0.1f, 0.0f})
    {
        SCOPED_TRACE(timeScale);
        // The manager gets its first frame at normal speed; only the play itself runs at the scale
        // under test.
        engine.time.timeScale = 1.0f;
        FXManager& manager = MakeManager();
        engine.time.timeScale = timeScale;

        Engine::ParticleSystem* effect = manager.SpawnFX(FxEnum::HeadShot, {1, 2, 3}, 1.0f);
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->IsEmitting());
        EXPECT_EQ(effect->GetTransform().GetPosition(), glm::vec3(1, 2, 3));

        StepSeconds(0.9f);
        EXPECT_TRUE(effect->IsEmitting());
        EXPECT_EQ(manager.PooledCount("HeadShot"), 0u);
        // This one is asked to play for 5 s, so at 1.1 s only the first effect is back and the
        // pool holds one.
        EXPECT_NE(manager.SpawnFX(FxEnum::HeadShot, {0, 0, 0}, 5.0f), effect) << "still playing: not reused";

        StepSeconds(0.2f);
        EXPECT_FALSE(effect->IsEmitting());
        EXPECT_EQ(manager.PooledCount("HeadShot"), 1u);
        EXPECT_EQ(manager.SpawnFX(FxEnum::HeadShot, {0, 0, 0}, 1.0f), effect);

        // A later manager removes itself while another is registered, so the objects and the
        // instance are both cleared before the next round builds its own.
        DestroyAllObjects();
        FXManager::ResetInstance();
    }
}

TEST_F(FXManagerTest, ReusedEffectStartsWithTheTemplatesRotation)
{
    FXManager& manager = MakeManager();
    Engine::SceneObject& bot = CreateObject("Bot");
    // The parent is turned as well, so a rotation picked up from it would also show in the reused
    // effect.
    bot.GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
    const glm::quat templateRotation =
        manager.Settings()->Find(FxEnum::StoneShoot)->prefab.asset->Nodes()[0].rotation;

    Engine::ParticleSystem* effect = manager.SpawnFX(FxEnum::StoneShoot, {0, 0, 0}, bot, 1.0f);
    ASSERT_NE(effect, nullptr);
    // glm's constructor takes w first, so this is no rotation at all, 90 degrees away from the
    // template's.
    effect->GetTransform().SetRotation(glm::quat(1, 0, 0, 0)); // turned while it played
    StepSeconds(1.1f);
    ASSERT_EQ(manager.PooledCount("StoneShoot"), 1u);

    Engine::ParticleSystem* again = manager.SpawnFX(FxEnum::StoneShoot, {0, 0, 0}, 1.0f);
    ASSERT_EQ(again, effect);
    const glm::quat rotation = again->GetTransform().GetRotation();
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1. An effect left as it was turned above would give cos 45° = 0.71.
    EXPECT_NEAR(glm::abs(glm::dot(rotation, templateRotation)), 1.0f, 1e-5f);
}

TEST_F(FXManagerTest, ParentedEffectFollowsItsParentAndIsDetachedWhenReturned)
{
    FXManager& manager = MakeManager();
    Engine::SceneObject& bot = CreateObject("Bot");
    bot.GetTransform().SetPosition({10, 0, 0});

    // The position is in world space even with a parent: with the bot at x = 10 the effect sits
    // one unit above it, and keeps that offset when the bot moves to 20.
    Engine::ParticleSystem* effect = manager.SpawnFX(FxEnum::SniperShoot, {10, 1, 0}, bot, 1.0f);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetTransform().GetParent(), &bot.GetTransform());
    EXPECT_EQ(effect->GetTransform().GetPosition(), glm::vec3(10, 1, 0));
    bot.GetTransform().SetPosition({20, 0, 0});
    EXPECT_EQ(effect->GetTransform().GetPosition(), glm::vec3(20, 1, 0));

    StepSeconds(1.1f);
    // Detaching keeps the world position, so the effect stays where the bot had carried it.
    EXPECT_EQ(effect->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(effect->GetTransform().GetPosition(), glm::vec3(20, 1, 0));
    EXPECT_EQ(manager.PooledCount("SniperShoot"), static_cast<std::size_t>(SniperPooled));
}

TEST_F(FXManagerTest, EffectThatWentWithItsParentIsNotReturned)
{
    FXManager& manager = MakeManager();
    Engine::SceneObject& bot = CreateObject("Bot");
    manager.SpawnFX(FxEnum::HeadShot, {0, 0, 0}, bot, 1.0f);
    // The effect is the bot's child and goes with it before its second is up, so the timed return
    // finds nothing to put back.
    engine.Destroy(bot);
    StepSeconds(1.1f);

    EXPECT_EQ(manager.PooledCount("HeadShot"), 0u);
    EXPECT_NE(manager.SpawnFX(FxEnum::HeadShot, {0, 0, 0}, 1.0f), nullptr) << "a new one is built";
}

TEST_F(FXManagerTest, RandomEffectIsOneOfTheNames)
{
    FXManager& manager = MakeManager();
    const std::vector<FxEnum> names{FxEnum::SniperShoot, FxEnum::HeadShot};
    std::set<std::string> seen;
    // No frame runs in this loop, so effects do not return and the pools have to grow. If both
    // names are equally likely, the chance that 40 draws miss one is 2 / 2^40.
    for (int i = 0; i < 40; ++i)
    {
        Engine::ParticleSystem* effect = manager.SpawnRandomFX(names, {0, 0, 0}, 0.5f);
        ASSERT_NE(effect, nullptr);
        seen.insert(effect->GetName());
    }
    // An object carries its template's name, Sniper, while its pool is counted under the enum's
    // name, SniperShoot.
    EXPECT_EQ(seen, (std::set<std::string>{"Sniper", "Head"}));

    EXPECT_EQ(manager.SpawnRandomFX({}, {0, 0, 0}, 1.0f), nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "empty list"));
}

TEST_F(FXManagerTest, RequestsWithoutAnEffectToPlayShowNothing)
{
    FXManager& manager = MakeManager();
    const std::size_t before = EffectCount();

    // Three ways to have nothing to play: no effect asked for, an effect without a template, and a
    // value outside the enum. Each gives null and builds nothing.
    EXPECT_EQ(manager.SpawnFX(FxEnum::None, {0, 0, 0}, 1.0f), nullptr);
    EXPECT_EQ(manager.SpawnFX(FxEnum::WoodShoot, {0, 0, 0}, 1.0f), nullptr);
    EXPECT_EQ(manager.SpawnFX(static_cast<FxEnum>(99), {0, 0, 0}, 1.0f), nullptr);
    EXPECT_EQ(EffectCount(), before);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "no template for 'WoodShoot'"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "99 is not an effect"));
}

TEST_F(FXManagerTest, OneManagerIsRegisteredAndADestroyedOneCountsAsNone)
{
    EXPECT_EQ(FXManager::Instance(), nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "No FxManager Instance was created in scene"));

    FXManager& first = MakeManager();
    EXPECT_EQ(FXManager::Instance(), &first);
    Engine::SceneObject& other = CreateObject("OtherEffects");
    // A Ref reads as false once its target is destroyed, so it can still be tested after the later
    // manager has removed itself, where a raw pointer would dangle.
    Engine::Ref<FXManager> second(other.AddComponent<FXManager>());
    Step();
    EXPECT_FALSE(second) << "the later manager removes itself";
    EXPECT_EQ(FXManager::Instance(), &first);

    engine.Destroy(first.GetSceneObject());
    Step();
    // The log still holds this message from the first call, so without clearing it the last check
    // would pass even if nothing new was logged.
    logs.Clear();
    EXPECT_EQ(FXManager::Instance(), nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "No FxManager Instance was created in scene"));
}
} // namespace
