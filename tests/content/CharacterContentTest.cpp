/*
 * Spawns the shipped character template in a test world and checks its skeleton, drawn parts,
 * animator states and ragdoll. SetUp gives each test a fresh character and keeps pointers to its
 * animator and skinned renderer, which the tests then share with the Bone and Extent helpers.
 * Animation tests set integers, then a trigger, advance the world with Step, and read the state
 * name or bone positions afterwards. The ragdoll test switches the animator off and hands the same
 * bones to physics.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/content/ContentTestWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr const char* CharacterTemplate = "templates/characters/Character.json";

// The bones other code finds by name: skins bind to them, ragdolls start at the hips.
const char* const BoneNames[] = {
    "Hips",       "Spine",  "Chest",      "Neck",       "Head",   "UpperArm.L",
    "LowerArm.L", "Hand.L", "UpperArm.R", "LowerArm.R", "Hand.R", "UpperLeg.L",
    "LowerLeg.L", "Foot.L", "UpperLeg.R", "LowerLeg.R", "Foot.R",
};

class CharacterContentTest : public ContentTestWorld
{
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests can use character,
    // animator, skin and the controller without null checks of their own.
    void SetUp() override
    {
        character = Spawn(CharacterTemplate);
        ASSERT_NE(character, nullptr);
        animator = character->GetComponent<Engine::Animator>();
        skin = character->GetComponent<Engine::SkinnedMeshRenderer>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(skin, nullptr);
        ASSERT_NE(animator->controller, nullptr);
    }

    // Searches depth first from the character's root, root included, and returns the first match
    // in child order, or null when no object has the name. The lambda is held in a std::function
    // because it calls itself.
    Engine::Transform* Bone(const std::string& name)
    {
        std::function<Engine::Transform*(Engine::Transform&)> find =
            [&](Engine::Transform& t) -> Engine::Transform*
        {
            if (t.GetSceneObject().GetName() == name)
                return &t;
            for (Engine::Transform* child : t.GetChildren())
                if (Engine::Transform* hit = find(*child))
                    return hit;
            return nullptr;
        };
        return find(character->GetTransform());
    }

    // Highest and lowest world points of the drawn parts, roughly: each
    // part's centre plus or minus half its height.
    std::pair<float, float> Extent()
    {
        // Starting values lie beyond any real point, so the first part replaces both. With no
        // parts they come back unchanged and fail the height checks.
        float top = -1e9f, bottom = 1e9f;
        for (std::size_t i = 0; i < skin->parts.size(); ++i)
        {
            // bones and parts run in parallel, entry i of one belonging to entry i of the other.
            // Each bone must already be bound, since it is used without a null check.
            const Engine::Transform* bone = skin->bones[i].Get();
            const auto& part = skin->parts[i];
            const glm::vec3 centre = bone->TransformPoint(part.offset);
            // A capsule's size.y already counts as half its height, while other shapes are halved:
            // size.y 0.4 reaches 0.4 up and down for a capsule, 0.2 for a box. The reach is taken
            // along world y, whatever the bone's rotation.
            const float half = part.shape == Engine::MeshKind::Capsule ? part.size.y : part.size.y * 0.5f;
            top = std::max(top, centre.y + half);
            bottom = std::min(bottom, centre.y - half);
        }
        return {top, bottom};
    }

    Engine::SceneObject* character = nullptr;
    Engine::Animator* animator = nullptr;
    Engine::SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(CharacterContentTest, SkeletonHasEveryNamedBoneTaggedBody)
{
    for (const char* name : BoneNames)
    {
        Engine::Transform* bone = Bone(name);
        // Fatal on purpose: the parent checks after the loop dereference bones found by these
        // names.
        ASSERT_NE(bone, nullptr) << name;
        EXPECT_EQ(bone->GetSceneObject().GetTag(), "Body") << name;
    }
    EXPECT_EQ(Bone("Hips")->GetParent(), &character->GetTransform());
    EXPECT_EQ(Bone("Hand.L")->GetParent(), Bone("LowerArm.L"));
    EXPECT_EQ(Bone("Foot.R")->GetParent(), Bone("LowerLeg.R"));
    EXPECT_EQ(Bone("UpperArm.R")->GetParent(), Bone("Chest"));
}

TEST_F(CharacterContentTest, EveryPartBindsToABoneAndEveryBoneIsDrawn)
{
    EXPECT_EQ(skin->Bind(), 0);
    // The loop indexes both lists with one counter, so unequal sizes have to stop the test first.
    ASSERT_EQ(skin->bones.size(), skin->parts.size());
    std::set<std::string> drawn;
    for (std::size_t i = 0; i < skin->parts.size(); ++i)
    {
        ASSERT_TRUE(skin->bones[i]) << skin->parts[i].bone;
        drawn.insert(skin->parts[i].bone);
    }
    for (const char* name : BoneNames)
        EXPECT_TRUE(drawn.count(name)) << name << " has no part";
    EXPECT_EQ(skin->rootBone.Get(), Bone("Hips"));
    // Warnings count as well as errors, including those logged while the character was spawned.
    EXPECT_EQ(Problems(), "");
}

TEST_F(CharacterContentTest, StandsAboutOnePointEightMetresOnItsOrigin)
{
    Step();
    const auto [top, bottom] = Extent();
    EXPECT_NEAR(top, 1.8f, 0.08f);
    EXPECT_NEAR(bottom, 0.0f, 0.03f) << "feet on the ground";
}

// Every state keys the same properties, so no pose leaks from one state into
// the next (clips hold what they drive, and nothing resets the rest).
TEST_F(CharacterContentTest, EveryStateKeysTheWholePose)
{
    const auto& states = animator->controller->States();
    ASSERT_FALSE(states.empty());
    // Reduces a state to the set of things it drives, ignoring key values and times. A curve with
    // path "Hips" and property "localEulerAngles.x" becomes "Hips:localEulerAngles.x".
    auto keyed = [](const Engine::AnimatorStateInfo& state)
    {
        std::set<std::string> out;
        for (const auto& curve : state.clip.curves)
            out.insert(curve.path + ":" + curve.property);
        return out;
    };
    // Any state can serve as the reference, because all sets have to be equal. The minimum size
    // below keeps states with few or no curves from passing just by matching each other.
    const auto expected = keyed(states.front());
    EXPECT_GT(expected.size(), 20u);
    for (const auto& state : states)
        EXPECT_EQ(keyed(state), expected) << state.name;
}

// Pitch kept inside +-90 degrees: the per-axis Euler writes of the clips
// read the other two angles back, which only round-trips inside that range.
TEST_F(CharacterContentTest, PitchKeysStayClearOfTheGimbalLimit)
{
    for (const auto& state : animator->controller->States())
        for (const auto& curve : state.clip.curves)
        {
            if (curve.property != "localEulerAngles.x")
                continue;
            // The sign is dropped, so both directions have the same bound: a key of -88.5 passes,
            // one of 89 or -89 fails.
            for (const auto& key : curve.keys)
                EXPECT_LT(std::abs(key.value), 89.0f) << state.name << " " << curve.path;
        }
}

// One row of the table: the integers are set first, then the trigger is fired, and state is the
// name expected one Step later.
struct Reach
{
    const char* name;
    std::vector<std::pair<const char*, int>> integers;
    const char* trigger;
    const char* state;
};

// Each state is reached the way the game asks for it.
TEST_F(CharacterContentTest, EachStateIsReachedByItsParameters)
{
    const Reach cases[] = {
        {"idle, first variant", {{"IdleIndex", 0}, {"AnimationsIndex", 0}}, "Idle", "Idle"},
        {"idle, second variant", {{"IdleIndex", 2}, {"AnimationsIndex", 0}}, "Idle", "Idle2"},
        {"idle with a weapon", {{"IdleIndex", 0}, {"AnimationsIndex", 1}}, "Idle", "IdleArmed"},
        {"idle of a carrier", {{"IdleIndex", 3}, {"AnimationsIndex", 2}}, "Idle", "Idle2"},
        {"scared idle", {{"IdleIndex", 1}, {"AnimationsIndex", 3}}, "Idle", "IdleScared"},
        {"walk", {{"MoveIndex", 0}}, "Move", "Walk"},
        {"run", {{"MoveIndex", 1}}, "Move", "Run"},
        {"react", {}, "AttackReact", "React"},
        {"shoot idle", {}, "ShootIdle", "ShootIdle"},
        {"shoot", {}, "Shoot", "Shoot"},
        {"reload", {{"ReloadIndex", 1}}, "Reload", "Reload"},
        {"sit in a car", {{"CarPart", 1}}, "CarSit", "SitInTheCar"},
        {"exit a car", {{"CarPart", 0}}, "CarExit", "ExitCar"},
    };
    // All rows share one animator and nothing clears its integers between them. The react row, for
    // example, sets none and runs with AnimationsIndex still 3 from the scared idle.
    for (const Reach& c : cases)
    {
        SCOPED_TRACE(c.name);
        animator->Play("ShootIdle");
        Step();
        for (const auto& [name, value] : c.integers)
            animator->SetInteger(name, value);
        animator->SetTrigger(c.trigger);
        Step();
        EXPECT_EQ(animator->GetCurrentStateName(), c.state);
    }
    EXPECT_EQ(Problems(), "");
}

// One row of the table: animationsIndex describes the bot, trigger starts the one-shot, and after
// is the loop expected once it has finished.
struct OneShot
{
    const char* name;
    int animationsIndex;
    const char* trigger;
    const char* after;
};

// A finished one-shot goes back to the loop that fits the bot.
TEST_F(CharacterContentTest, OneShotsReturnToTheFittingLoop)
{
    const OneShot cases[] = {
        {"react, unarmed", 0, "AttackReact", "Idle"},
        {"react, armed", 1, "AttackReact", "IdleArmed"},
        {"react, scared", 3, "AttackReact", "IdleScared"},
        {"shot", 1, "Shoot", "ShootIdle"},
        {"reload", 1, "Reload", "ShootIdle"},
        {"out of the car", 0, "CarExit", "Idle"},
        {"out of the car, armed", 1, "CarExit", "IdleArmed"},
    };
    for (const OneShot& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No row ends in Walk, so still being there after the Step means the trigger was not
        // taken.
        animator->Play("Walk");
        animator->SetInteger("AnimationsIndex", c.animationsIndex);
        animator->SetTrigger(c.trigger);
        Step();
        ASSERT_NE(animator->GetCurrentStateName(), "Walk");
        // Has to outlast the one-shot and its way back; a clip longer than this would still be
        // playing at the check.
        StepSeconds(2.0f);
        EXPECT_EQ(animator->GetCurrentStateName(), c.after);
    }
}

// A trigger that meets the state it asks for is used up there and does not
// fire again later (a bot told to walk twice must still stop when told).
TEST_F(CharacterContentTest, RepeatedTriggerDoesNotLingerIntoTheNextState)
{
    animator->SetInteger("MoveIndex", 0);
    animator->SetTrigger("Move");
    Step();
    ASSERT_EQ(animator->GetCurrentStateName(), "Walk");
    // Sent while Walk is already the current state. If it stayed set, it could pull the animator
    // out of Idle and back to Walk.
    animator->SetTrigger("Move");
    Step();
    animator->SetTrigger("Idle");
    // Several frames rather than one, so that a leftover Move trigger gets the chance to fire
    // before the check.
    Step(3);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

// The clips really move the body: a walking leg swings, a seated hips drop.
TEST_F(CharacterContentTest, ClipsPoseTheSkeleton)
{
    Engine::Transform* hips = Bone("Hips");
    Engine::Transform* foot = Bone("Foot.L");
    Step();
    const float standingHips = hips->GetPosition().y;
    // Copied by value, because the foot's transform moves on with the animation.
    const glm::vec3 footAtRest = foot->GetPosition();

    animator->SetInteger("MoveIndex", 0);
    animator->SetTrigger("Move");
    Step(15);
    EXPECT_GT(glm::length(foot->GetPosition() - footAtRest), 0.1f) << "the leg swings";

    animator->SetTrigger("CarSit");
    Step(2);
    // Relative to the standing height: hips that stood at 0.9 must sink below 0.6.
    EXPECT_LT(hips->GetPosition().y, standingHips - 0.3f) << "seated";
    EXPECT_GT(Bone("Head")->GetPosition().y, hips->GetPosition().y + 0.5f) << "upright in the seat";
}
// Animated, the bones' bodies are kinematic and their colliders off; switched
// to a ragdoll the body drops to the ground in one piece.
TEST_F(CharacterContentTest, SwitchedToARagdollItFallsInOnePiece)
{
    const auto bodies = character->GetComponentsInChildren<Engine::Rigidbody>(true);
    const auto colliders = character->GetComponentsInChildren<Engine::Collider>(true);
    const auto joints = character->GetComponentsInChildren<Engine::CharacterJoint>(true);
    // Also guards the subtraction below, which would wrap around for an empty list. Ten bodies
    // need nine joints, one for each body except the root.
    ASSERT_GE(bodies.size(), 10u);
    ASSERT_EQ(joints.size(), bodies.size() - 1) << "every body but the hips hangs from another";
    for (const Engine::Rigidbody* body : bodies)
        EXPECT_TRUE(body->isKinematic) << body->GetSceneObject().GetName();
    for (const Engine::Collider* collider : colliders)
    {
        EXPECT_FALSE(collider->IsEnabled()) << collider->GetSceneObject().GetName();
        EXPECT_FALSE(collider->isTrigger) << collider->GetSceneObject().GetName();
    }
    for (const Engine::CharacterJoint* joint : joints)
        EXPECT_TRUE(joint->connectedBody) << joint->GetSceneObject().GetName();

    auto& ground = CreateWith<Engine::BoxCollider>("Ground");
    // The box is 1 high and centred at -0.5, so its top face lies at y = 0, level with the
    // character's origin.
    ground.center = {0.0f, -0.5f, 0.0f};
    ground.size = {20.0f, 1.0f, 20.0f};
    Step();
    // Head to chest in the animated pose, kept to show later that the joints did not stretch.
    const float restNeck = glm::distance(Bone("Head")->GetPosition(), Bone("Chest")->GetPosition());

    // The animator goes off before the bodies are released, otherwise its clips would keep writing
    // the bones that physics now has to move.
    animator->SetEnabled(false);
    for (Engine::Rigidbody* body : bodies)
        body->isKinematic = false;
    for (Engine::Collider* collider : colliders)
        collider->SetEnabled(true);
    StepSeconds(3.0f);

    for (const Engine::CharacterJoint* joint : joints)
        EXPECT_TRUE(joint->IsHolding()) << joint->GetSceneObject().GetName();
    const glm::vec3 hips = Bone("Hips")->GetPosition();
    // Together with the next check this puts the hips between 0 and 0.45 above the ground's top
    // face.
    EXPECT_LT(hips.y, 0.45f) << "lying down";
    EXPECT_GT(hips.y, 0.0f) << "on the ground, not through it";
    EXPECT_NEAR(glm::distance(Bone("Head")->GetPosition(), Bone("Chest")->GetPosition()), restNeck, 0.1f);
    EXPECT_LT(glm::distance(Bone("Hand.L")->GetPosition(), Bone("LowerArm.L")->GetPosition()), 0.35f);
    // Height counts in this distance too: hips resting at 0.2 may have drifted about 1.49
    // sideways.
    EXPECT_LT(glm::distance(hips, glm::vec3(0.0f, 0.0f, 0.0f)), 1.5f) << "fell where it stood";
    DestroyAllObjects();
}
} // namespace
