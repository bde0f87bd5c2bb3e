/*
 * Checks that decorative motion follows game time, both for parts moved or turned by tweens and
 * for a sky material whose rotation grows with a speed. Components with settings are built on an
 * inactive object and then activated, so they start with their fields filled in. Each test steps
 * simulated seconds and compares a transform or material value with one worked out by hand.
 * Changing the engine's time scale separates real seconds from game seconds.
 */
#include "engine/core/Math.h"
#include "engine/render/SkyBox.h"
#include "engine/tween/TweenManager.h"
#include "game/bots/Mover.h"
#include "game/bots/Rotator.h"
#include "game/bots/SkyBoxRotate.h"
#include "tests/support/TestWorld.h"

#include <string>

namespace
{
// A decoration with its motion component on a parent and the moving part as
// the target, which starts away from the origin.
class AmbientMotionTest : public TestWorld
{
protected:
    // Anything other than a Mover is taken to have a rotateDirection. Each call replaces part, so
    // Height and Yaw read the most recently made decoration.
    template <typename T> T& Make(glm::vec3 direction, float duration, float delay = 0.0f)
    {
        Engine::SceneObject& root = CreateObject("Decoration");
        // Kept inactive until the fields are set, because a motion component that starts without a
        // target reports an error and does not move.
        root.SetActive(false);
        part = &CreateObject("Part", &root);
        part->GetTransform().SetLocalPosition({1, 0.5f, 2});
        T& motion = *root.AddComponent<T>();
        if constexpr (std::is_same_v<T, Gameplay::Mover>)
            motion.moveDirection = direction;
        else
            motion.rotateDirection = direction;
        motion.duration = duration;
        motion.delay = delay;
        motion.target = part;
        root.SetActive(true);
        return motion;
    }
    float Height() const { return part->GetTransform().GetLocalPosition().y; }
    float Yaw() const { return part->GetTransform().GetLocalEulerAngles().y; }

    Engine::SceneObject* part = nullptr;
};

// From 0.5 a move of 2 over 3 s passes 1.5 at half time and reaches 2.5, then returns the same
// way. The last two checks cover a second round trip. x and z must keep their starting values.
TEST_F(AmbientMotionTest, AMoverGoesThereAndBackForEver)
{
    Make<Gameplay::Mover>({0, 2, 0}, 3.0f);
    const struct
    {
        float seconds; // since the previous check
        float height;
    } checks[] = {{1.5f, 1.5f}, {1.5f, 2.5f}, {1.5f, 1.5f}, {1.5f, 0.5f}, {3.0f, 2.5f}, {3.0f, 0.5f}};
    for (const auto& check : checks)
    {
        StepSeconds(check.seconds);
        EXPECT_NEAR(Height(), check.height, 0.02f);
    }
    EXPECT_NEAR(part->GetTransform().GetLocalPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(part->GetTransform().GetLocalPosition().z, 2.0f, 1e-4f);
}

TEST_F(AmbientMotionTest, AMoverWaitsItsDelayFirst)
{
    Make<Gameplay::Mover>({0, 2, 0}, 3.0f, 1.0f);
    StepSeconds(1.0f);
    EXPECT_NEAR(Height(), 0.5f, 0.02f);
    // With the 1 s delay used up, 1.5 s is half of the move: 0.5 + 1 = 1.5.
    StepSeconds(1.5f);
    EXPECT_NEAR(Height(), 1.5f, 0.02f);
}

TEST_F(AmbientMotionTest, ARotatorTurnsAQuarterPerLoopWithoutEnd)
{
    Make<Gameplay::Rotator>({0, 90, 0}, 1.0f);
    const float expected[] = {90, 180, 270, 0, 90};
    for (float yaw : expected)
    {
        StepSeconds(1.0f);
        // Compared as the shortest angle between the two, so 359.9 against 0 counts as 0.1 and not
        // as nearly a full turn.
        EXPECT_NEAR(Engine::Math::DeltaAngle(Yaw(), yaw), 0.0f, 0.5f);
    }
    // Half a loop after the fifth check: 5.5 loops of 90 make 495 degrees, which is 135 past a
    // whole turn.
    StepSeconds(0.5f);
    EXPECT_NEAR(Engine::Math::DeltaAngle(Yaw(), 135.0f), 0.0f, 0.5f);
}

TEST_F(AmbientMotionTest, MotionRunsInGameTime)
{
    Make<Gameplay::Mover>({0, 2, 0}, 3.0f);
    // Saved because the next Make points part at the rotator's target.
    Engine::SceneObject* moved = part;
    Make<Gameplay::Rotator>({0, 90, 0}, 1.0f);
    StepSeconds(0.5f);
    const float height = moved->GetTransform().GetLocalPosition().y;
    const float yaw = Yaw();

    engine.time.timeScale = 0.0f;
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(moved->GetTransform().GetLocalPosition().y, height);
    EXPECT_FLOAT_EQ(Yaw(), yaw);

    // One real second at half scale is 0.5 s of game time, so half of the 90 degree loop.
    engine.time.timeScale = 0.5f;
    StepSeconds(1.0f);
    EXPECT_NEAR(Engine::Math::DeltaAngle(yaw, Yaw()), 45.0f, 0.5f);
}

TEST_F(AmbientMotionTest, DestroyingTheComponentStopsItsTarget)
{
    Gameplay::Mover& mover = Make<Gameplay::Mover>({0, 2, 0}, 3.0f);
    StepSeconds(1.0f);
    engine.Destroy(mover);
    // Lets the destruction take effect before the height is noted. At 1 s of 3 the part is still
    // rising, so a surviving tween would show in the next second.
    Step();
    const float height = Height();
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Height(), height);
    EXPECT_FALSE(engine.Tweens().IsTweening(part->GetTransform()));
}

TEST_F(AmbientMotionTest, WithoutATargetNothingMovesAndItIsReported)
{
    Engine::SceneObject& root = CreateObject("Empty");
    root.AddComponent<Gameplay::Mover>();
    root.AddComponent<Gameplay::Rotator>();
    Step();
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "no target to move"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "no target to rotate"));
    // The failed starts must not leave tweens behind.
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

// The scene's sky and a turner that finds it on its own.
class SkyBoxRotateTest : public TestWorld
{
protected:
    SkyBoxRotateTest()
    {
        // Created before the turner, so that there is a sky to be found whenever the turner
        // searches.
        sky = &CreateWith<Engine::SkyBox>("Sky");
        rotate = &CreateWith<Gameplay::SkyBoxRotate>("SkyTurner");
    }
    float Rotation() const { return sky->material->GetFloat("_Rotation"); }

    Engine::SkyBox* sky = nullptr;
    Gameplay::SkyBoxRotate* rotate = nullptr;
};

TEST_F(SkyBoxRotateTest, WrapsPast360)
{
    // 359 degrees in one second, then on at the usual 10 degrees per second.
    rotate->rotationSpeed = 359.0f;
    StepSeconds(1.0f);
    EXPECT_NEAR(Rotation(), 359.0f, 0.01f);
    rotate->rotationSpeed = 10.0f;
    StepSeconds(1.0f);
    // 359 + 10 = 369, which wraps to 9.
    EXPECT_NEAR(Rotation(), 9.0f, 0.01f);
    EXPECT_FLOAT_EQ(Rotation(), rotate->CurrentRotation());
}

TEST_F(SkyBoxRotateTest, TurnsInGameTime)
{
    StepSeconds(1.0f);
    EXPECT_NEAR(Rotation(), 10.0f, 0.01f);
    engine.time.timeScale = 0.0f;
    StepSeconds(1.0f);
    EXPECT_NEAR(Rotation(), 10.0f, 0.01f);
    engine.time.timeScale = 0.5f;
    StepSeconds(1.0f);
    // The 10 degrees from the first second, nothing while paused, then 10 * 0.5 = 5 more.
    EXPECT_NEAR(Rotation(), 15.0f, 0.01f);
}

TEST_F(SkyBoxRotateTest, ATurnBackwardsStaysWithinAWholeTurn)
{
    rotate->rotationSpeed = -10.0f;
    StepSeconds(1.0f);
    // 0 - 10 is brought back into the range of one turn as 350.
    EXPECT_NEAR(Rotation(), 350.0f, 0.01f);
}

TEST_F(SkyBoxRotateTest, TurnsTheSkyItIsGiven)
{
    Engine::SkyBox& other = CreateWith<Engine::SkyBox>("OtherSky");
    Engine::SceneObject& turnerObject = CreateObject("Turner");
    turnerObject.SetActive(false);
    auto* turner = turnerObject.AddComponent<Gameplay::SkyBoxRotate>();
    // The fixture's own sky is in the scene too, so a turner that ignored this field could pick
    // the wrong one.
    turner->skyBox = &other;
    turnerObject.SetActive(true);
    StepSeconds(1.0f);
    EXPECT_NEAR(other.material->GetFloat("_Rotation"), 10.0f, 0.01f);
}

// Uses no fixture, since SkyBoxRotateTest always creates a sky. The log capture is built before
// the engine so that it hears every message, and the second frame checks that updates after the
// warning cope as well.
TEST(SkyBoxRotateAlone, WithoutASkyItWarnsAndDoesNothing)
{
    Engine::LogCapture logs;
    Engine::Engine engine{1};
    engine.CreateObject("Turner").AddComponent<Gameplay::SkyBoxRotate>();
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "no sky material"));
}
} // namespace
