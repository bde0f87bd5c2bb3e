/*
 * Checks that RagdollController moves a skeleton between animation and physics, and that a throw
 * pushes the right body in the right direction. The first two tests share MakeRig, which spawns
 * the shipped character under a bot; the others build a tiny hierarchy by hand so that the
 * expected numbers are exact. Nearly all of them assign the controller's fields while its object
 * is inactive and then activate it, because the bodies are looked up on activation. After that the
 * order is to switch the ragdoll on, throw, and step the world so that velocities and positions
 * show the result.
 */
#include "game/bots/RagdollController.h"

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/game/bots/BotsContentWorld.h"

#include <glm/geometric.hpp>
#include <string>

namespace
{
using Entities::RagdollController;

class RagdollControllerTest : public BotsContentWorld
{
protected:
    // The shipped rig under an inactive bot, so that the ragdoll's fields are
    // set before anything is created; `hit` is a hit volume on the head that
    // the ragdoll must leave alone, `main` the bot's own capsule.
    RagdollController& MakeRig(bool disableMainColl = true)
    {
        bot = &CreateObject("Bot");
        bot->SetActive(false);
        main = bot->AddComponent<Engine::CapsuleCollider>();
        character = Spawn("templates/characters/Character.json", &bot->GetTransform());
        hips = Bone("Hips");
        Engine::SceneObject& headHit = CreateObject("HeadHit", Bone("Head"));
        hit = headHit.AddComponent<Engine::SphereCollider>();
        hit->isTrigger = true;
        auto* ragdoll = character->AddComponent<RagdollController>();
        ragdoll->hipsRoot = hips;
        ragdoll->mainCollider = main;
        ragdoll->ignoreColliders = {hit};
        ragdoll->disableMainColl = disableMainColl;
        bot->SetActive(true);
        return *ragdoll;
    }

    // Searches only below `character`, so MakeRig must have spawned it first. The visitor asks to
    // go on only while nothing is found, and an unknown name gives null. The cast is needed
    // because the walk hands out const objects while callers add children and read components.
    Engine::SceneObject* Bone(const std::string& name)
    {
        Engine::SceneObject* found = nullptr;
        character->VisitHierarchy(
            [&](const Engine::SceneObject& object)
            {
                if (object.GetName() == name)
                    found = const_cast<Engine::SceneObject*>(&object);
                return found == nullptr;
            });
        return found;
    }

    Engine::SceneObject* bot = nullptr;
    Engine::SceneObject* character = nullptr;
    Engine::SceneObject* hips = nullptr;
    Engine::CapsuleCollider* main = nullptr;
    Engine::SphereCollider* hit = nullptr;
};

// Animated on creation; switched on, the animator stops, every bone body is
// simulated and every skeleton collider but the ignored ones is on; and back.
TEST_F(RagdollControllerTest, SwitchingTheRagdollHandsTheBonesToPhysics)
{
    // Each pass builds a new rig, and MakeRig overwrites the fixture's pointers, so the old
    // objects are destroyed at the end of the pass.
    for (bool disableMainColl : {true, false})
    {
        RagdollController& ragdoll = MakeRig(disableMainColl);
        auto* animator = character->GetComponent<Engine::Animator>();
        // Both lists are taken once, before any switching, so the same bodies and colliders are
        // compared in all three states.
        const auto bodies = hips->GetComponentsInChildren<Engine::Rigidbody>(true);
        const auto colliders = hips->GetComponentsInChildren<Engine::Collider>(true);
        // Without a minimum count the loops in expectState would pass on an empty list.
        ASSERT_GE(bodies.size(), 10u);
        EXPECT_EQ(ragdoll.RigidBodies().size(), bodies.size());
        EXPECT_EQ(ragdoll.HipsRoot(), hips);
        ASSERT_EQ(ragdoll.anim.Get(), animator);

        auto expectState = [&](bool ragdollOn, const char* when)
        {
            EXPECT_EQ(animator->IsEnabled(), !ragdollOn) << when;
            // With disableMainColl the capsule is the opposite of the ragdoll: on while animated,
            // off while simulated. Without it the capsule stays on in both states.
            EXPECT_EQ(main->IsEnabled(), disableMainColl ? !ragdollOn : true) << when;
            for (const Engine::Rigidbody* body : bodies)
                EXPECT_EQ(body->isKinematic, !ragdollOn) << when << ", " << body->GetSceneObject().GetName();
            // The hit volume hangs under the head, so it can turn up in this list; it is skipped
            // here and checked separately below.
            for (const Engine::Collider* collider : colliders)
                if (collider != hit)
                {
                    EXPECT_EQ(collider->IsEnabled(), ragdollOn)
                        << when << ", " << collider->GetSceneObject().GetName();
                }
            EXPECT_TRUE(hit->IsEnabled()) << when << ": the ignored hit volume is left alone";
        };
        expectState(false, "created");
        ragdoll.ChangeRagDollState(true);
        expectState(true, "switched on");
        ragdoll.ChangeRagDollState(false);
        expectState(false, "switched off");
        DestroyAllObjects();
    }
}

// Switched on and thrown, the body leaves where it stood and falls in one
// piece rather than standing animated.
TEST_F(RagdollControllerTest, AThrownRagdollFlies)
{
    RagdollController& ragdoll = MakeRig();
    // One frame runs first, so the start position and the neck length are measured on an updated
    // rig and not on a freshly spawned one.
    Step();
    const glm::vec3 start = hips->GetTransform().GetPosition();
    auto neck = [&]
    {
        return glm::distance(Bone("Head")->GetTransform().GetPosition(),
                             Bone("Chest")->GetTransform().GetPosition());
    };
    const float restNeck = neck();
    ragdoll.ChangeRagDollState(true);
    // The point lies one unit from the hips along negative z, so the push goes towards positive z;
    // the lift is 60 times 1.
    ragdoll.ThrowBody(start + glm::vec3(0.0f, 0.0f, -1.0f), 60.0f, 1.0f, Engine::ForceMode::Impulse);
    Step();
    // Read after a single step, while gravity has had almost no time to eat into the lift.
    EXPECT_GT(hips->GetComponent<Engine::Rigidbody>()->GetVelocity().y, 0.0f) << "lifted";
    StepSeconds(0.3f);
    const glm::vec3 moved = hips->GetTransform().GetPosition() - start;
    EXPECT_GT(moved.z, 0.2f) << "pushed away from the point";
    // If the joints let go, head and chest would drift apart; 0.1 allows for the neck bending and
    // stretching a little.
    EXPECT_NEAR(neck(), restNeck, 0.1f) << "in one piece";
}

// The body nearest the point is pushed horizontally away from it and lifted
// by force times upForce, whatever the point's height; the throw direction
// says the same with the lift as given.
TEST_F(RagdollControllerTest, ThrowBodyPushesTheNearestBodyAwayFromThePoint)
{
    struct Case
    {
        const char* name;
        glm::vec3 pointFromHips;
        float force;
        float upForce;
        bool nearLeg; // the point is next to the leg body instead
        // Expected velocity after the throw. VelocityChange ignores mass, so force and velocity
        // have the same numbers here.
        glm::vec3 push;
        glm::vec3 direction;
    };
    // The direction away from the point is normalised in three dimensions before its height is
    // replaced by upForce. For "in front, below" the offset is (0, -3, 4), so away is (0, 3, -4)
    // with length 5; z becomes -0.8, and force 10 gives -8 with a lift of 10. Straight above,
    // nothing horizontal remains, and on the hips the zero distance must give a pure lift. By the
    // leg, the point at x = 10 is 2 from the leg and 10 from the hips, so the leg is pushed
    // towards negative x.
    const Case cases[] = {
        {"2 to the left",
         {-2.0f, 0.0f, 0.0f},
         200.0f,
         2.0f,
         false,
         {200.0f, 400.0f, 0.0f},
         {1.0f, 2.0f, 0.0f}},
        {"in front, below",
         {0.0f, -3.0f, 4.0f},
         10.0f,
         1.0f,
         false,
         {0.0f, 10.0f, -8.0f},
         {0.0f, 1.0f, -0.8f}},
        {"straight above", {0.0f, 5.0f, 0.0f}, 10.0f, 0.5f, false, {0.0f, 5.0f, 0.0f}, {0.0f, 0.5f, 0.0f}},
        {"on the hips", {0.0f, 0.0f, 0.0f}, 10.0f, 3.0f, false, {0.0f, 30.0f, 0.0f}, {0.0f, 3.0f, 0.0f}},
        {"by the leg", {10.0f, 0.0f, 0.0f}, 10.0f, 1.0f, true, {-10.0f, 10.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        // Two free bodies without gravity: the hips, and a leg 8 units to the right.
        Engine::SceneObject& root = CreateObject("Bot");
        root.SetActive(false);
        Engine::SceneObject& hipsBone = CreateObject("Hips", &root);
        hipsBone.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
        hipsBone.AddComponent<Engine::SphereCollider>()->radius = 0.2f;
        auto* hipsBody = hipsBone.AddComponent<Engine::Rigidbody>();
        Engine::SceneObject& leg = CreateObject("Leg", &hipsBone);
        leg.GetTransform().SetLocalPosition({8.0f, 0.0f, 0.0f});
        leg.AddComponent<Engine::SphereCollider>()->radius = 0.2f;
        auto* legBody = leg.AddComponent<Engine::Rigidbody>();
        // Gravity would add to the y velocity during the step and spoil the exact comparison.
        for (Engine::Rigidbody* body : {hipsBody, legBody})
            body->useGravity = false;
        auto* ragdoll = root.AddComponent<RagdollController>();
        ragdoll->hipsRoot = &hipsBone;
        root.SetActive(true);
        ragdoll->ChangeRagDollState(true);
        Step();

        const glm::vec3 point = hipsBone.GetTransform().GetPosition() + c.pointFromHips;
        ragdoll->ThrowBody(point, c.force, c.upForce, Engine::ForceMode::VelocityChange);
        Engine::Rigidbody* thrown = c.nearLeg ? legBody : hipsBody;
        Engine::Rigidbody* still = c.nearLeg ? hipsBody : legBody;
        // The direction is available right after the call, while the velocity is read only after
        // the next step.
        const glm::vec3 direction = ragdoll->GetThrowDirection();
        Step();

        const glm::vec3 velocity = thrown->GetVelocity();
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(velocity[axis], c.push[axis], 0.05f) << c.name << ", axis " << axis;
            EXPECT_NEAR(direction[axis], c.direction[axis], 1e-5f) << c.name << ", axis " << axis;
        }
        // No joint links the two bodies and they are too far apart to touch, so the other one must
        // stay at rest.
        EXPECT_NEAR(glm::length(still->GetVelocity()), 0.0f, 1e-4f) << c.name;
        DestroyAllObjects();
    }
}

// A ragdoll with nothing to throw says so instead of failing.
TEST_F(RagdollControllerTest, WithoutBodiesTheThrowIsReported)
{
    Engine::SceneObject& root = CreateObject("Bot");
    root.SetActive(false);
    // The hips exist but carry no Rigidbody, which is a different case from the missing hips root
    // further down.
    CreateObject("Hips", &root);
    auto* ragdoll = root.AddComponent<RagdollController>();
    ragdoll->hipsRoot = &root.GetTransform().GetChild(0)->GetSceneObject();
    root.SetActive(true);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "no rigid bodies"));
    // With no body to pick, the throw returns early enough to leave the direction at zero, and
    // switching the state afterwards must also get through.
    ragdoll->ThrowBody({1.0f, 0.0f, 0.0f}, 10.0f, 1.0f, Engine::ForceMode::Impulse);
    EXPECT_EQ(ragdoll->GetThrowDirection(), glm::vec3(0.0f));
    ragdoll->ChangeRagDollState(true);

    auto& lost = CreateWith<RagdollController>("NoHips");
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "has no hips root"));
    lost.ChangeRagDollState(true);
}
} // namespace
