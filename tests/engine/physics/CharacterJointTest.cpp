/*
 * Tests when a CharacterJoint takes hold and lets go, and that it keeps its bodies together while
 * it holds. A joint needs its own body and the connected body in the simulation; it is not called
 * once but follows their state from frame to frame. The tests therefore change bodies, colliders
 * or the joint and run frames before looking again.
 */
#include "engine/physics/CharacterJoint.h"

#include "tests/engine/physics/PhysicsFixture.h"

#include <glm/geometric.hpp>

namespace
{
class CharacterJointTest : public PhysicsFixture
{
};

TEST_F(CharacterJointTest, ABoneHangsFromItsConnectedBody)
{
    auto& shoulder = Sphere("Shoulder", {0, 5, 0}, 0.2f);
    Body(shoulder, true);
    auto& arm = Sphere("Arm", {0, 4, 0}, 0.2f);
    Body(arm);
    auto* joint = arm.GetSceneObject().AddComponent<Engine::CharacterJoint>();
    joint->connectedBody = shoulder.GetSceneObject().GetComponent<Engine::Rigidbody>();
    // The anchor is local to the arm: one unit above its centre at y = 4 is the shoulder's centre
    // at y = 5.
    joint->anchor = {0, 1, 0};
    Frames(100);
    EXPECT_TRUE(joint->IsHolding());
    const glm::vec3 armAt = arm.GetTransform().GetPosition();
    EXPECT_NEAR(glm::distance(armAt, glm::vec3(0, 5, 0)), 1.0f, 0.05f) << "still one unit from the shoulder";
    EXPECT_GT(armAt.y, 3.9f);

    // Without the joint the arm drops.
    joint->SetEnabled(false);
    EXPECT_FALSE(joint->IsHolding());
    Frames(25);
    EXPECT_LT(arm.GetTransform().GetPosition().y, 3.0f);
}

TEST_F(CharacterJointTest, WaitsForItsBodiesAndLetsGoWhenOneGoes)
{
    auto& anchor = Sphere("Anchor", {0, 5, 0}, 0.2f);
    auto& bob = Sphere("Bob", {0, 4, 0}, 0.2f);
    auto* joint = bob.GetSceneObject().AddComponent<Engine::CharacterJoint>();
    Frames();
    EXPECT_FALSE(joint->IsHolding()) << "no body of its own yet";

    Body(bob);
    auto& anchorBody = Body(anchor, true);
    // The joint was added before either body existed and now picks both up without being added
    // again.
    joint->connectedBody = &anchorBody;
    Frames();
    EXPECT_TRUE(joint->IsHolding());

    anchorBody.SetEnabled(false);
    Frames();
    EXPECT_FALSE(joint->IsHolding());
    anchorBody.SetEnabled(true);
    Frames();
    EXPECT_TRUE(joint->IsHolding());
}
TEST_F(CharacterJointTest, AnimatedBonesAreJoinedWhenTheRagdollSwitchesOn)
{
    // While animated the bones are kinematic with their colliders off: out of
    // the simulation, nothing to hold. Switched on, they join where they are.
    auto& hips = Sphere("Hips", {0, 5, 0}, 0.2f);
    auto& hipsBody = Body(hips, true);
    auto& arm = Sphere("Arm", {1, 5, 0}, 0.2f);
    auto& armBody = Body(arm, true);
    auto* joint = arm.GetSceneObject().AddComponent<Engine::CharacterJoint>();
    joint->connectedBody = &hipsBody;
    // Half a unit towards the hips from x = 1 puts the joint midway between the two bones.
    joint->anchor = {-0.5f, 0, 0};
    hips.SetEnabled(false);
    arm.SetEnabled(false);
    Frames(2);
    EXPECT_FALSE(joint->IsHolding());

    for (auto* c : {static_cast<Engine::Collider*>(&hips), static_cast<Engine::Collider*>(&arm)})
        c->SetEnabled(true);
    hipsBody.isKinematic = false;
    armBody.isKinematic = false;
    Frames(20);
    EXPECT_TRUE(joint->IsHolding());
    EXPECT_LT(hips.GetTransform().GetPosition().y, 4.5f) << "falling";
    // The bones started one unit apart, and the joint keeps that distance while both fall.
    EXPECT_NEAR(glm::distance(hips.GetTransform().GetPosition(), arm.GetTransform().GetPosition()), 1.0f,
                0.05f);
}
} // namespace
