/*
 * Checks the transform hierarchy: how local values combine into world ones, what reparenting
 * keeps, sibling order, path lookup, and the movement and conversion helpers. Many cases hang a
 * child under the parent from MakeParent, whose offset, turn and scale each leave a distinct mark
 * on the numbers. With a right turn of 90 degrees, local +z points along world +x and local +x
 * along world -z, which is enough to work out most expected values by hand. Setters are followed
 * by reads of world values, so stale cached results would show up.
 */
#include "engine/scene/Transform.h"

#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <string>
#include <vector>

namespace
{
namespace M = Engine::Math;
using Engine::Transform;

// Compares each component on its own with an absolute tolerance. Angles get no wrap-around, so -90
// would not match an expected 270.
void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public TestWorld
{
protected:
    // A parent at (10, 0, 0), turned 90 degrees right and scaled by 2.
    Transform& MakeParent()
    {
        Transform& parent = CreateObject("Parent").GetTransform();
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalEulerAngles({0, 90, 0});
        parent.SetLocalScale({2, 2, 2});
        return parent;
    }
    std::vector<std::string> Names(const Transform& parent)
    {
        std::vector<std::string> names;
        for (Transform* child : parent.GetChildren())
            names.push_back(child->GetSceneObject().GetName());
        return names;
    }
};

TEST_F(TransformTest, WorldValuesFollowTheParentChain)
{
    Transform& parent = MakeParent();
    Transform& child = CreateObject("Child", &parent.GetSceneObject()).GetTransform();
    child.SetLocalPosition({0, 0, 1});
    // Parent's forward is world +x; scale 2 doubles the offset.
    ExpectVec(child.GetPosition(), {12, 0, 0});
    // Direction ignores scale: the parent's factor of 2 lengthens the offset but not this unit
    // vector.
    ExpectVec(child.Forward(), {1, 0, 0});
    ExpectVec(child.GetLossyScale(), {2, 2, 2});
    ExpectVec(child.GetEulerAngles(), {0, 90, 0});

    // Moving the parent moves the already cached child.
    parent.SetLocalPosition({0, 5, 0});
    ExpectVec(child.GetPosition(), {2, 5, 0});
    // Relative to the parent at (0, 5, 0) the target is (0, 0, 4). World +z is the parent's -x,
    // and dividing by scale 2 gives -2.
    child.SetPosition({0, 5, 4});
    ExpectVec(child.GetLocalPosition(), {-2, 0, 0});
    child.SetRotation(M::Euler(0, 0, 0));
    // The parent is turned by 90, so facing world forward takes a local turn of -90, reported as
    // 270.
    ExpectVec(child.GetLocalEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, VersionChangesWhenAnAncestorMoves)
{
    Transform& root = CreateObject("Root").GetTransform();
    Transform& leaf = CreateObject("Leaf", &CreateObject("Mid", &root.GetSceneObject())).GetTransform();
    // Versions are compared only for being different, so no particular step size is assumed.
    const auto before = leaf.GetVersion();
    (void)leaf.GetPosition();
    // The change is two levels above the leaf, whose position was just read. Both the version and
    // any cached position have to notice it.
    root.SetLocalPosition({1, 0, 0});
    EXPECT_NE(leaf.GetVersion(), before);
    ExpectVec(leaf.GetPosition(), {1, 0, 0});
}

TEST_F(TransformTest, SetParentWithAndWithoutKeepingTheWorldPose)
{
    const struct
    {
        bool worldPositionStays;
        glm::vec3 localPosition;
        glm::vec3 worldPosition;
        glm::vec3 localScale;
    } cases[] = {
        // Kept pose: (0,0,4) world seen from a parent at x=10, turned right, scale 2.
        {true, {-2, 0, -5}, {0, 0, 4}, {0.5f, 0.5f, 0.5f}},
        // Kept locals: the same numbers now read in the parent's space.
        {false, {0, 0, 4}, {18, 0, 0}, {1, 1, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.worldPositionStays ? "worldPositionStays" : "keep local values");
        Transform& parent = MakeParent();
        Transform& child = CreateObject("Child").GetTransform();
        child.SetPosition({0, 0, 4});
        // For the kept pose the offset from the parent is (-10, 0, 4). World x becomes local z,
        // -10 / 2 = -5, and world z becomes local -x, -4 / 2 = -2. With kept locals, 4 along the
        // parent's forward doubles to 8 and lands at x = 18.
        child.SetParent(&parent, c.worldPositionStays);
        EXPECT_EQ(child.GetParent(), &parent);
        ExpectVec(child.GetLocalPosition(), c.localPosition);
        ExpectVec(child.GetPosition(), c.worldPosition);
        ExpectVec(child.GetLocalScale(), c.localScale);

        // Detaching with the pose kept must leave the world position alone, whichever way the
        // child was attached.
        child.SetParent(nullptr, true);
        ExpectVec(child.GetPosition(), c.worldPosition);
        EXPECT_EQ(child.GetParent(), nullptr);
    }
}

TEST_F(TransformTest, RefusesCyclesAndBadValues)
{
    Transform& root = CreateObject("Root").GetTransform();
    Transform& child = CreateObject("Child", &root.GetSceneObject()).GetTransform();
    // Parenting to a descendant, or to itself on the next line, would close a loop and leave world
    // values without an end to their chain. Each attempt is refused with one error.
    root.SetParent(&child);
    root.SetParent(&root);
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(child.GetParent(), &root);
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 2u);

    child.SetLocalPosition({1, 2, 3});
    // One bad component rejects the whole vector, so y and z keep 2 and 3 as well.
    child.SetLocalPosition({NAN, 0, 0});
    // A zero quaternion cannot be normalised to a rotation, so the identity stays in place.
    child.SetLocalRotation(glm::quat(0, 0, 0, 0));
    child.SetLocalScale({INFINITY, 1, 1});
    ExpectVec(child.GetPosition(), {1, 2, 3});
    EXPECT_TRUE(M::Approximately(child.GetRotation(), glm::quat(1, 0, 0, 0)));
    ExpectVec(child.GetLossyScale(), {1, 1, 1});
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "non-finite position"));
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndSiblingIndex)
{
    auto& root = CreateObject("Root");
    for (const char* name : {"A", "B", "C"})
        CreateObject(name, &root);
    Transform& t = root.GetTransform();
    EXPECT_THAT(Names(t), testing::ElementsAre("A", "B", "C"));
    Transform* c = t.GetChild(2);
    c->SetAsFirstSibling();
    EXPECT_THAT(Names(t), testing::ElementsAre("C", "A", "B"));
    EXPECT_EQ(c->GetSiblingIndex(), 0);
    // An index past the end is clamped and makes the child the last one.
    c->SetSiblingIndex(99);
    EXPECT_THAT(Names(t), testing::ElementsAre("A", "B", "C"));
    // The index is the final position: A moves from 0 to 1 and B slides down to 0.
    t.GetChild(0)->SetSiblingIndex(1);
    EXPECT_THAT(Names(t), testing::ElementsAre("B", "A", "C"));
    EXPECT_EQ(t.GetChild(3), nullptr);
    EXPECT_EQ(t.GetChild(-1), nullptr);

    // Roots have sibling indices too, among the scene's roots.
    auto& second = CreateObject("SecondRoot");
    EXPECT_EQ(second.GetTransform().GetSiblingIndex(), 1);
    second.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(root.GetTransform().GetSiblingIndex(), 1);
}

TEST_F(TransformTest, FindWalksAPathOfNamesIncludingInactiveChildren)
{
    auto& rig = CreateObject("Rig");
    auto& hips = CreateObject("Hips", &rig);
    auto& head = CreateObject("Head", &hips);
    hips.SetActive(false);
    Transform& t = rig.GetTransform();
    // Names are matched against direct children one step at a time, so "Head" alone fails from the
    // rig. A doubled slash is read like a single one.
    const struct
    {
        const char* path;
        Engine::SceneObject* found;
    } cases[] = {
        {"Hips", &hips},   {"Hips/Head", &head},   {"Hips//Head", &head},
        {"Head", nullptr}, {"Hips/Tail", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases)
    {
        Transform* result = t.Find(c.path);
        EXPECT_EQ(result ? &result->GetSceneObject() : nullptr, c.found) << "'" << c.path << "'";
    }
}

TEST_F(TransformTest, LookAtTranslateRotateAndConversions)
{
    Transform& t = CreateObject("Eye").GetTransform();
    t.SetPosition({0, 0, 0});
    // Facing -z from the origin is a half turn, so yaw becomes 180.
    t.LookAt(glm::vec3(0, 0, -5));
    ExpectVec(t.GetEulerAngles(), {0, 180, 0}, 1e-3f);
    // A target at its own position gives no direction to face, so the earlier rotation has to
    // stay.
    t.LookAt(glm::vec3(0, 0, 0)); // on itself: no change
    ExpectVec(t.GetEulerAngles(), {0, 180, 0}, 1e-3f);

    // Forward is now world -z, so a local step of +1 ends at z = -1; the same step in world space
    // then returns it to the origin.
    t.Translate({0, 0, 1}); // along its own forward
    ExpectVec(t.GetPosition(), {0, 0, -1});
    t.Translate({0, 0, 1}, Engine::Space::World);
    ExpectVec(t.GetPosition(), {0, 0, 0});

    t.SetRotation(M::Euler(0, 0, 0));
    t.Rotate({0, 90, 0});
    // A local rotation applies on top of the current yaw, which leaves pitch 10 and yaw 90 as
    // separate angles.
    t.Rotate({10, 0, 0}); // pitch about its own (turned) right axis
    ExpectVec(t.GetEulerAngles(), {10, 90, 0}, 1e-3f);
    t.SetRotation(M::Euler(0, 90, 0));
    // Forward already lies along world x, so turning about that axis cannot move it.
    t.Rotate({10, 0, 0}, Engine::Space::World); // about world x: a roll for this pose
    ExpectVec(t.Forward(), {1, 0, 0});

    t.SetLocalScale({2, 2, 2});
    t.SetPosition({1, 0, 0});
    // Points take scale, rotation and position: 1 * 2 + 1 = 3. Vectors below skip the position and
    // give 2; directions skip the scale too and give 1.
    ExpectVec(t.TransformPoint({0, 0, 1}), {3, 0, 0});
    ExpectVec(t.InverseTransformPoint({3, 0, 0}), {0, 0, 1});
    ExpectVec(t.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectVec(t.TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectVec(t.InverseTransformDirection({1, 0, 0}), {0, 0, 1});

    Transform& orbiter = CreateObject("Orbiter").GetTransform();
    orbiter.SetPosition({1, 0, 0});
    // A positive turn about +y carries +x to -z, the same sense as a right turn in yaw.
    orbiter.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectVec(orbiter.GetPosition(), {0, 0, -1});
}
} // namespace
