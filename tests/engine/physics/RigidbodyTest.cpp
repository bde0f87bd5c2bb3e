/*
 * Tests how bodies move under gravity, forces, explosions, constraints and direct placement, and
 * that a simulation repeats exactly. A test gives a collider a body, steps in units of 0.02 s, and
 * reads the velocity from the body or the position from the transform. Forces and moves requested
 * between frames show their effect after the next step, so a frame follows them before the result
 * is read. Gravity is switched off where it would blur the effect being measured.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <glm/geometric.hpp>
#include <memory>

namespace
{
using Engine::ForceMode;
using Engine::RigidbodyConstraints;

class RigidbodyTest : public PhysicsFixture
{
};

// Compares each axis separately, so a failure shows which component is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(RigidbodyTest, ABodyFallsAndWritesItsPoseBack)
{
    auto& ball = Sphere("Ball", {1, 10, 2});
    auto& body = Body(ball);
    Frames(50); // one second
    // The drop is 9.81 * 0.0004 * 1275, about 5.003. The continuous formula gives 4.905, which is
    // outside the tolerance, so the test pins down the integration scheme as well.
    const glm::vec3 position = ball.GetTransform().GetPosition();
    // Semi-implicit Euler: after n steps of dt the drop is g dt^2 n(n+1)/2.
    EXPECT_NEAR(position.y, 10.0f - 9.81f * StepTime * StepTime * 50 * 51 / 2, 0.01f);
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    EXPECT_NEAR(body.GetVelocity().y, -9.81f, 0.01f);
}

TEST_F(RigidbodyTest, ABodyComesToRestOnTheGround)
{
    Ground();
    auto& crate = Box("Crate", {0, 3, 0});
    auto& body = Body(crate);
    StepSeconds(4.0f, StepTime);
    // Half the crate's height above the ground's top at y = 0.
    EXPECT_NEAR(crate.GetTransform().GetPosition().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(body.GetVelocity()), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDefined)
{
    struct Case
    {
        ForceMode mode;
        float mass;
        float expected; // velocity along x after one step of 0.02 s
    };
    // A push of 10 on a mass of 2 gives 0.1, 0.2, 5 and 10. Force and Acceleration are scaled by
    // the step time; Force and Impulse are divided by the mass.
    const Case cases[] = {
        {ForceMode::Force, 2.0f, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 2.0f, 10.0f * 0.02f},
        {ForceMode::Impulse, 2.0f, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 2.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto& ball = Sphere("Ball", {0, 0, 0});
        auto& body = Body(ball);
        body.mass = c.mass;
        body.useGravity = false;
        Frames();
        // One frame has passed before the push and one follows it, so the velocity read is the
        // result of exactly one driven step.
        body.AddForce({10, 0, 0}, c.mode);
        Frames();
        EXPECT_NEAR(body.GetVelocity().x, c.expected, 1e-4f);
        DestroyAllObjects();
    }
}

TEST_F(RigidbodyTest, ExplosionForcePointsAwayAndFadesWithDistance)
{
    struct Case
    {
        const char* name;
        glm::vec3 position; // of a ball of radius 0.5
        float radius;
        float upwards;
        glm::vec3 expected; // velocity after a velocity-change explosion of 10 at the origin
    };
    // Lowering the centre to (0, -1, 0) makes the push run along (3, 1, 0), whose length is
    // sqrt(10). The strength stays 7.5 because the fading is measured from the real centre, not
    // the lowered one.
    const float lift = 7.5f / std::sqrt(10.0f);
    // Distance counts to the ball's surface: at x = 12 that is 11.5, beyond the radius of 10. A
    // radius of 0 turns the fading off, and a ball right on the centre has no direction of its own
    // and is sent up.
    const Case cases[] = {
        // Nearest surface point 2.5 away of 10: three quarters of the force.
        {"sideways", {3, 0, 0}, 10.0f, 0.0f, {7.5f, 0, 0}},
        {"behind", {0, 0, -3}, 10.0f, 0.0f, {0, 0, -7.5f}},
        // The explosion point is lowered by 1, so the push tilts upwards.
        {"upwards modifier", {3, 0, 0}, 10.0f, 1.0f, {3 * lift, lift, 0}},
        {"out of reach", {12, 0, 0}, 10.0f, 0.0f, {0, 0, 0}},
        {"no radius pushes fully", {50, 0, 0}, 0.0f, 0.0f, {10, 0, 0}},
        {"on the blast goes up", {0, 0, 0}, 10.0f, 0.0f, {0, 10, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto& ball = Sphere("Ball", c.position);
        auto& body = Body(ball);
        // One step of gravity would add about -0.2 to the velocity's y, far more than the
        // tolerance.
        body.useGravity = false;
        Frames();
        body.AddExplosionForce(10.0f, {0, 0, 0}, c.radius, c.upwards, ForceMode::VelocityChange);
        Frames();
        ExpectNear(body.GetVelocity(), c.expected, 1e-3f);
        DestroyAllObjects();
    }
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndIgnoreForces)
{
    auto& platform = Box("Platform", {0, 1, 0});
    auto& body = Body(platform, true);
    // A dynamic body would rise by 2 units in the first step from this.
    body.AddForce({0, 100, 0}, ForceMode::VelocityChange);
    Frames(10);
    ExpectNear(platform.GetTransform().GetPosition(), {0, 1, 0}, 1e-6f);

    // Moved by hand, it pushes a dynamic body out of its way.
    auto& crate = Box("Crate", {1.2f, 1, 0}, glm::vec3(1.0f));
    auto& crateBody = Body(crate);
    crateBody.useGravity = false;
    Frames();
    // Ten moves of 0.1 bring the platform's right face from 0.5 to 1.5. The crate's left face
    // starts at 0.7, so it is reached on the way.
    for (int i = 0; i < 10; ++i)
    {
        platform.GetTransform().Translate({0.1f, 0, 0}, Engine::Space::World);
        Frames();
    }
    // With its face at 1.5 the platform leaves the crate's centre no room below x = 2.
    EXPECT_GT(crate.GetTransform().GetPosition().x, 2.0f);
}

TEST_F(RigidbodyTest, MovePositionPlacesTheBodyAtTheNextStep)
{
    auto& door = Box("Door", {0, 0, 0});
    auto& body = Body(door, true);
    Frames();
    // This only files a request; the transform keeps its old value until the step carries it out.
    body.MovePosition({0, 0, 3});
    EXPECT_EQ(door.GetTransform().GetPosition(), glm::vec3(0, 0, 0)) << "not before the step";
    Frames();
    ExpectNear(door.GetTransform().GetPosition(), {0, 0, 3}, 1e-6f);
}

TEST_F(RigidbodyTest, FrozenRotationAndGravityOff)
{
    auto& ball = Sphere("Ball", {0, 5, 0});
    auto& body = Body(ball);
    body.useGravity = false;
    // The flags combine with |. Of the push below only the z part can act, because x is frozen and
    // the torque has no free axis.
    body.constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX;
    Frames();
    body.AddTorque({0, 50, 0}, ForceMode::VelocityChange);
    body.AddForce({5, 0, 5}, ForceMode::VelocityChange);
    Frames(10);
    ExpectNear(body.GetAngularVelocity(), {0, 0, 0}, 1e-6f);
    EXPECT_FLOAT_EQ(ball.GetTransform().GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(ball.GetTransform().GetPosition().y, 5.0f);
    // At 5 units/s for 0.2 s the ball travels about 1 unit, so the bound leaves ample slack.
    EXPECT_GT(ball.GetTransform().GetPosition().z, 0.5f);
}

TEST_F(RigidbodyTest, ARagdollBodyTurnedDynamicIsThrownAndFalls)
{
    // As a bot dies: kinematic while animated, then non-kinematic, velocity
    // zeroed and an explosion force, all in the same frame.
    Ground();
    auto& hips = Sphere("Hips", {0, 1, 0}, 0.3f);
    auto& body = Body(hips, true);
    Frames(5);
    // The switch comes before the velocity and the force, since a kinematic body ignores forces.
    // No step runs in between, so it must take effect at once.
    body.isKinematic = false;
    body.SetVelocity({0, 0, 0});
    // The centre, lowered by 2, is at (0, -1, -1), so the push runs along (0, 2, 1): upwards and
    // towards +z, as checked below.
    body.AddExplosionForce(5.0f, {0, 1, -1}, 10.0f, 2.0f, ForceMode::Impulse);
    Frames();
    EXPECT_GT(body.GetVelocity().z, 0.5f);
    EXPECT_GT(body.GetVelocity().y, 0.5f);
    StepSeconds(3.0f, StepTime);
    // The sphere rests one radius above the ground.
    EXPECT_NEAR(hips.GetTransform().GetPosition().y, 0.3f, 0.05f);
}

TEST_F(RigidbodyTest, ChildBodiesOfADynamicParentWriteBackConsistently)
{
    // Two bones of a ragdoll: each has its own body and collider, the child's
    // transform under the parent's. Both fall together.
    auto& hips = Sphere("Hips", {0, 10, 0}, 0.3f);
    Body(hips);
    // Placed 1 above the hips, so the two spheres of radius 0.3 do not touch and both fall freely.
    auto& spine = Sphere("Spine", {0, 11, 0}, 0.3f, false, &hips.GetSceneObject());
    Body(spine);
    Frames(25);
    const float drop = 9.81f * StepTime * StepTime * 25 * 26 / 2;
    EXPECT_NEAR(hips.GetTransform().GetPosition().y, 10.0f - drop, 0.01f);
    // The drop is about 1.275. If the parent's motion were added on top of the child's own, the
    // spine would fall twice as far.
    EXPECT_NEAR(spine.GetTransform().GetPosition().y, 11.0f - drop, 0.01f);
}

TEST_F(RigidbodyTest, TheSameSceneGivesTheSameResult)
{
    auto run = [](std::vector<glm::vec3>& out)
    {
        // Each run has its own engine, built with the same argument, so nothing carries over from
        // the first run or from the fixture.
        Engine::Engine engine(7);
        engine.CreateObject("Ground").AddComponent<Engine::BoxCollider>()->size = {20, 1, 20};
        std::vector<Engine::Transform*> transforms;
        for (int i = 0; i < 20; ++i)
        {
            auto& object = engine.CreateObject("Box");
            // The shifts and tilts grow with i, so the boxes land unevenly and knock into each
            // other instead of dropping straight down.
            object.GetTransform().SetPosition({0.3f * i, 2.0f + 1.1f * i, 0.1f * i});
            object.GetTransform().SetEulerAngles({10.0f * i, 5.0f * i, 0});
            object.AddComponent<Engine::BoxCollider>();
            object.AddComponent<Engine::Rigidbody>();
            transforms.push_back(&object.GetTransform());
        }
        for (int i = 0; i < 150; ++i)
            engine.Step(0.02f);
        // The positions are copied out here because the transforms go away with the engine when
        // the lambda returns.
        for (auto* t : transforms)
            out.push_back(t->GetPosition());
    };
    std::vector<glm::vec3> first, second;
    run(first);
    run(second);
    ASSERT_EQ(first.size(), second.size());
    // The comparison is exact, without a tolerance. Even a change in the order of additions could
    // alter the last bits and show up after 150 steps.
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << i;
}
} // namespace
