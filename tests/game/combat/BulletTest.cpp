/*
 * Checks the life of a projectile from launch to arrival, removal and return to its weapon's pool,
 * plus recoil and the delayed rocket. Each test describes a weapon in a WeaponSetup, creates the
 * player with it and then shoots through Fire, which records when the projectile arrives and when
 * it is removed. Stepping the world moves time on between the checks. The rocket test adds a
 * target and a longer path, in which arrival is reported only with the explosion.
 */
#include "engine/core/Math.h"
#include "game/combat/RocketBullet.h"
#include "tests/game/combat/ShooterFixture.h"

#include <gtest/gtest.h>

namespace
{
class BulletTest : public ShooterFixture
{
protected:
    // Launches one projectile of the held weapon towards `point` and records
    // its arrival and removal.
    Weapons::Bullet& Fire(glm::vec3 point, bool teleport, Engine::Collider* hit = nullptr)
    {
        Weapons::Weapon& weapon = CurrentWeapon();
        Weapons::Bullet* bullet = weapon.SpawnBullet(*weapon.aimLaunchPoint);
        // Both handlers are attached before Launch, because a launch at the projectile's own
        // position raises both events inside that call.
        bullet->OnTargetShoot.Subscribe([this](glm::vec3, bool)
                                        { arrivals.push_back(engine.time.unscaledTime); });
        bullet->OnRemoved.Subscribe([this](Weapons::Bullet&)
                                    { removals.push_back(engine.time.unscaledTime); });
        bullet->Launch(point, teleport, hit);
        return *bullet;
    }

    // Times are unscaled, so differences between them are real seconds even when a test changes
    // timeScale.
    std::vector<float> arrivals;
    std::vector<float> removals;
};

TEST_F(BulletTest, FlyingProjectileThatNeverArrivesIsRemovedAfterThreeRealSeconds)
{
    WeaponSetup setup;
    setup.teleport = false;
    setup.shootDistance = 0.1f; // 200 units/s moves 3.3 a frame: it passes the point
    MakePlayer(setup);
    // At half speed, three scaled seconds would last six real ones, so the removal checked below
    // shows that the limit runs on unscaled time.
    engine.time.timeScale = 0.5f;
    const float launched = engine.time.unscaledTime;
    Fire({0.0f, 0.0f, 11.6f}, false);

    StepSeconds(Weapons::Bullet::ActiveDuration - 0.1f);
    EXPECT_TRUE(removals.empty());
    StepSeconds(0.2f);
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_NEAR(removals[0] - launched, Weapons::Bullet::ActiveDuration, 2.0f * FrameTime);
    EXPECT_TRUE(arrivals.empty());
    // A projectile that timed out goes back to the pool just like one that arrived.
    EXPECT_EQ(CurrentWeapon().PooledCount(Weapons::Weapon::BulletPoolKey), 1u);
}

// With no distance to cover there is no direction to normalise, so it must be zero. No Step is
// run: arrival and removal both happen during Launch.
TEST_F(BulletTest, LaunchAtItsOwnPositionArrivesAtOnceWithoutMoving)
{
    WeaponSetup setup;
    setup.teleport = false;
    MakePlayer(setup);
    const glm::vec3 muzzle = CurrentWeapon().aimLaunchPoint->GetTransform().GetPosition();
    Weapons::Bullet& bullet = Fire(muzzle, false);
    EXPECT_EQ(bullet.Direction(), glm::vec3(0.0f));
    EXPECT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(removals.size(), 1u);
}

// The delay of 0.25 s falls between the checks at 0.2 and 0.3 s. The cleanup delay starts at the
// landing, so removal comes about 0.75 s after launch.
TEST_F(BulletTest, TeleportedProjectileLandsAfterItsDelayAndLeavesHalfASecondLater)
{
    WeaponSetup setup;
    setup.teleportDelay = 0.25f;
    MakePlayer(setup);
    const float launched = engine.time.unscaledTime;
    Weapons::Bullet& bullet = Fire({0.0f, 0.0f, 20.0f}, true);
    StepSeconds(0.2f);
    EXPECT_TRUE(arrivals.empty());
    StepSeconds(0.1f);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(bullet.GetTransform().GetPosition(), glm::vec3(0.0f, 0.0f, 20.0f));
    EXPECT_TRUE(removals.empty());
    StepSeconds(Weapons::Bullet::TeleportCleanupDelay + 0.05f);
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_NEAR(removals[0] - launched, 0.25f + Weapons::Bullet::TeleportCleanupDelay, 3.0f * FrameTime);
}

TEST_F(BulletTest, PoolGrowsToThePeakNumberInFlightAndThenReuses)
{
    WeaponSetup setup;
    setup.teleportDelay = 0.1f;
    MakePlayer(setup);
    Weapons::Weapon& weapon = CurrentWeapon();

    for (int i = 0; i < 3; ++i)
        Fire({0.0f, 0.0f, 20.0f}, true);
    // BulletCount includes idle projectiles, which is why it stays at 3 after they return to the
    // pool and through the second round.
    EXPECT_EQ(BulletCount(), 3u);
    EXPECT_EQ(weapon.InFlightCount(), 3u);
    // One second covers the teleport delay of 0.1 s and the cleanup after it, so all three are
    // back in the pool.
    StepSeconds(1.0f);
    EXPECT_EQ(weapon.PooledCount(Weapons::Weapon::BulletPoolKey), 3u);

    for (int i = 0; i < 3; ++i)
        Fire({0.0f, 0.0f, 20.0f}, true);
    EXPECT_EQ(BulletCount(), 3u) << "idle projectiles are reused";
    Fire({0.0f, 0.0f, 20.0f}, true);
    EXPECT_EQ(BulletCount(), 4u) << "a fourth at once needs a new one";
    StepSeconds(1.0f);
    EXPECT_EQ(weapon.PooledCount(Weapons::Weapon::BulletPoolKey), 4u);
}

TEST_F(BulletTest, ReusedProjectileFliesOnlyItsNewShot)
{
    WeaponSetup setup;
    setup.teleport = false;
    setup.shootForce = 60.0f;
    MakePlayer(setup);
    Fire({0.0f, 0.0f, 3.0f}, false);
    StepSeconds(0.5f);
    ASSERT_EQ(removals.size(), 1u);
    Weapons::Bullet& again = Fire({0.0f, 0.0f, 30.0f}, false);
    EXPECT_EQ(BulletCount(), 1u);
    const float start = again.GetTransform().GetPosition().z;
    Step(10);
    // Ten frames at 60 units per second. Movement left over from the first shot would add to this
    // distance or end the flight early.
    EXPECT_NEAR(again.GetTransform().GetPosition().z - start, 60.0f * 10.0f * FrameTime, 0.01f);
}

TEST_F(BulletTest, WeaponWithoutRecoilTargetPunchesTheShooter)
{
    MakePlayer({});
    Weapons::Weapon& weapon = CurrentWeapon();
    // The setup names no recoil target, so the weapon falls back to the shooter's own object.
    ASSERT_EQ(weapon.recoilTarget.Get(), &shoot->GetSceneObject());
    weapon.Recoil();
    Step(5);
    EXPECT_NE(shoot->GetTransform().GetLocalEulerAngles(), glm::vec3(0.0f));
    StepSeconds(1.0f);
    const glm::vec3 back = shoot->GetTransform().GetLocalEulerAngles();
    // A tiny negative angle can be read back as nearly 360, so it is normalised before being
    // compared with zero.
    EXPECT_NEAR(Engine::Math::NormalizeAngle(back.x), 0.0f, 1e-3f);
}

class RocketTest : public BulletTest
{
protected:
    void SetUpRocket()
    {
        WeaponSetup setup;
        setup.category = WeaponCategory::Rocket;
        setup.teleport = false;
        setup.bulletType = "RocketBullet";
        setup.shootForce = 60.0f; // one unit a frame: within its arrival radius
        setup.explodeDelay = 1.0f;
        setup.damage = 120.0f;
        MakePlayer(setup);
        Step();
    }
};

// The rocket lands well within the first 0.3 s and explodes one second after landing, so the first
// checks see it armed and those after another full second see it spent.
TEST_F(RocketTest, ArmedRocketStaysOutOfThePoolUntilItExplodes)
{
    MakeManager();
    SetUpRocket();
    Entities::Attackable& target = MakeTarget({0.0f, 0.0f, 10.0f});
    Step();
    Weapons::Weapon& weapon = CurrentWeapon();
    // The cast holds only because SetUpRocket sets bulletType to "RocketBullet".
    auto& rocket = static_cast<Weapons::RocketBullet&>(Fire({0.0f, 0.0f, 9.0f}, false, target.Collider()));

    StepSeconds(0.3f); // well past the arrival
    ASSERT_EQ(arrivals.size(), 0u) << "the arrival event waits for the explosion";
    EXPECT_TRUE(rocket.IsArmed());
    // If an armed rocket were already in the pool, the next shot could take it and move it before
    // it explodes.
    EXPECT_EQ(weapon.PooledCount(Weapons::Weapon::BulletPoolKey), 0u);

    // The next shot while the first is armed takes a new rocket.
    Fire({0.0f, 0.0f, 30.0f}, false);
    EXPECT_EQ(BulletCount(), 2u);

    StepSeconds(1.0f);
    EXPECT_FALSE(rocket.IsArmed());
    // The second rocket needs about half a second to fly to z = 30 and then a second to explode,
    // so only the first has done damage by now.
    ASSERT_EQ(damages.size(), 1u);
    EXPECT_FLOAT_EQ(damages[0], config->damage);
    EXPECT_NEAR(rocket.GetTransform().GetPosition().z, 9.0f, 1.0f) << "it exploded where it landed";
    EXPECT_GE(weapon.PooledCount(Weapons::Weapon::BulletPoolKey), 1u);
}
} // namespace
