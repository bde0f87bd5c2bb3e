/*
 * Tests ray queries: which collider a ray reports, where it is hit, and which rays are refused.
 * Several tests shoot from the origin along +z, so an expected distance is the z of the first
 * surface; a unit box centred at z = 5 is hit at 4.5. New and changed colliders reach the queries
 * through a frame step, or through an explicit sync in the one test that covers it. Cases that
 * change physics settings reset them before the next case.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <functional>

namespace
{
using Engine::LayerMask;
using Engine::Physics;
using Engine::QueryTriggerInteraction;
using Engine::RaycastHit;

class RaycastTest : public PhysicsFixture
{
public:
    // Two unit boxes on the ray along +z: "Near" at z = 5, "Far" at z = 10.
    void BuildLine()
    {
        nearBox = &Box("Near", {0, 0, 5});
        farBox = &Box("Far", {0, 0, 10});
    }
    bool Cast(RaycastHit& hit, float maxDistance = 100.0f, LayerMask mask = LayerMask::All(),
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal)
    {
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, maxDistance, mask, hit, triggers);
    }

    Engine::BoxCollider* nearBox = nullptr;
    Engine::BoxCollider* farBox = nullptr;
};

TEST_F(RaycastTest, HitsTheNearestColliderThatCounts)
{
    struct Case
    {
        const char* name;
        // Alters the scene after BuildLine and before the frame that passes the change on to the
        // world.
        std::function<void(RaycastTest&)> arrange;
        float maxDistance;
        LayerMask mask;
        QueryTriggerInteraction triggers;
        const char* expected; // nullptr: no hit
    };
    // Where Near must be skipped, the expected hit is Far rather than nothing, which shows that
    // the ray goes on behind it. The "too short" ray ends at 4.0, before Near's face at 4.5.
    const Case cases[] = {
        {"plain", [](RaycastTest&) {}, 100.0f, LayerMask::All(), QueryTriggerInteraction::UseGlobal, "Near"},
        {"disabled", [](RaycastTest& t) { t.nearBox->SetEnabled(false); }, 100.0f, LayerMask::All(),
         QueryTriggerInteraction::UseGlobal, "Far"},
        {"inactive object", [](RaycastTest& t) { t.nearBox->GetSceneObject().SetActive(false); }, 100.0f,
         LayerMask::All(), QueryTriggerInteraction::UseGlobal, "Far"},
        {"other layer", [](RaycastTest& t) { t.nearBox->GetSceneObject().SetLayer(8); }, 100.0f,
         ~LayerMask::FromLayer(8), QueryTriggerInteraction::UseGlobal, "Far"},
        {"trigger", [](RaycastTest& t) { t.nearBox->isTrigger = true; }, 100.0f, LayerMask::All(),
         QueryTriggerInteraction::UseGlobal, "Far"},
        {"trigger asked for", [](RaycastTest& t) { t.nearBox->isTrigger = true; }, 100.0f, LayerMask::All(),
         QueryTriggerInteraction::Collide, "Near"},
        {"trigger by project setting",
         [](RaycastTest& t)
         {
             t.nearBox->isTrigger = true;
             // The query itself passes UseGlobal, so this setting decides whether the trigger
             // counts.
             Physics::SetQueriesHitTriggers(true);
         },
         100.0f, LayerMask::All(), QueryTriggerInteraction::UseGlobal, "Near"},
        {"too short", [](RaycastTest&) {}, 4.0f, LayerMask::All(), QueryTriggerInteraction::UseGlobal,
         nullptr},
        {"empty mask", [](RaycastTest&) {}, 100.0f, LayerMask::None(), QueryTriggerInteraction::UseGlobal,
         nullptr},
        {"infinite distance", [](RaycastTest&) {}, Physics::Infinity, LayerMask::All(),
         QueryTriggerInteraction::UseGlobal, "Near"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The previous case destroyed its boxes, so both pointers have to be set anew here.
        BuildLine();
        c.arrange(*this);
        Frames();
        RaycastHit hit;
        const bool found = Cast(hit, c.maxDistance, c.mask, c.triggers);
        if (!c.expected)
            EXPECT_FALSE(found);
        else
        {
            ASSERT_TRUE(found);
            EXPECT_EQ(hit.collider->GetSceneObject().GetName(), c.expected);
        }
        DestroyAllObjects();
        // Otherwise the trigger setting of one case would stay on for those after it.
        Physics::ResetSettings();
    }
}

TEST_F(RaycastTest, ReportsPointNormalDistanceAndOwners)
{
    BuildLine();
    auto& body = Body(*nearBox, true);
    Frames();
    RaycastHit hit;
    ASSERT_TRUE(Cast(hit));
    // The ray starts at z = 0, so the distance and the z of the hit point are both 5 - 0.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    // The normal points out of the face, back towards the ray's start.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.collider, nearBox);
    EXPECT_EQ(hit.rigidbody, &body);
    // The hit reports the transform of the body's object. Here that is also the collider's object;
    // the compound test below tells the two apart.
    EXPECT_EQ(hit.transform, &body.GetTransform());
}

TEST_F(RaycastTest, EachColliderOfACompoundBodyKeepsItsOwnLayerAndTrigger)
{
    // One body, three children along the ray: a trigger, a collider on a
    // masked-out layer, and the one that must be hit.
    auto& root = Place("Root", {0, 0, 0});
    root.AddComponent<Engine::Rigidbody>()->isKinematic = true;
    Box("Zone", {0, 0, 3}, glm::vec3(1.0f), true, &root);
    Box("Hidden", {0, 0, 5}, glm::vec3(1.0f), false, &root).GetSceneObject().SetLayer(9);
    Box("Part", {0, 0, 7}, glm::vec3(1.0f), false, &root);
    Frames();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 100.0f, ~LayerMask::FromLayer(9), hit));
    EXPECT_EQ(hit.collider->GetSceneObject().GetName(), "Part");
    // Part's face is at z = 6.5 and the ray starts at -5, which gives 11.5. Stopping at Zone would
    // give 7.5 and at Hidden 9.5.
    EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
    // The collider is the child's, but the transform is that of the root, which holds the body.
    EXPECT_EQ(hit.transform, &root.GetTransform());
}

TEST_F(RaycastTest, SeesCollidersWhereTheirTransformsAre)
{
    BuildLine();
    Frames();
    nearBox->GetTransform().SetPosition({0, 5, 5});
    // Takes the place of a frame step: the query must see the new position without any simulation.
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Cast(hit));
    EXPECT_EQ(hit.collider, farBox) << "a moved static collider leaves the ray";

    // Scaled and resized colliders are rebuilt.
    farBox->GetTransform().SetLocalScale({1, 1, 4});
    Frames();
    ASSERT_TRUE(Cast(hit));
    // A depth of 1 scaled by 4 reaches 2 from the centre, so the face is at 10 - 2 = 8.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    farBox->size = {1, 1, 2};
    Frames();
    ASSERT_TRUE(Cast(hit));
    // Size and scale multiply: 2 * 4 = 8 deep, 4 from the centre, face at 6.
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
}

TEST_F(RaycastTest, ShapesAreHitOnTheirSurface)
{
    struct Case
    {
        const char* name;
        std::function<void(RaycastTest&)> build;
        float distance;
    };
    const Case cases[] = {
        {"sphere",
         [](RaycastTest& t) {
             t.Sphere("S", {0, 0, 5}, 1.5f);
         },
         3.5f},
        {"sphere off centre",
         [](RaycastTest& t) {
             // The offset moves the sphere's centre to z = 6, so the surface is at 5.5.
             t.Sphere("S", {0, 0, 5}, 0.5f).center = {0, 0, 1};
         },
         5.5f},
        {"capsule along z",
         [](RaycastTest& t)
         {
             auto* c = t.Place("C", {0, 0, 5}).AddComponent<Engine::CapsuleCollider>();
             c->radius = 0.5f;
             // The height includes the round caps, so the capsule reaches 2 from its centre and is
             // hit at 5 - 2 = 3.
             c->height = 4.0f;
             c->direction = Engine::CapsuleCollider::Direction::Z;
         },
         3.0f},
        {"rotated box",
         [](RaycastTest& t)
         {
             auto& b = t.Box("B", {0, 0, 5}, {1, 1, 3});
             // The turn brings the long side onto x and leaves a depth of 1 along the ray. Without
             // the rotation the hit would be at 3.5.
             b.GetTransform().SetEulerAngles({0, 90, 0});
         },
         4.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.build(*this);
        Frames();
        RaycastHit hit;
        ASSERT_TRUE(Cast(hit));
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        DestroyAllObjects();
    }
}

TEST_F(RaycastTest, ARayStartingInsideAColliderPassesOutOfIt)
{
    // A shooter's ray starts inside its own body: it must reach the target.
    Box("Shooter", {0, 0, 0}, glm::vec3(2.0f));
    // The ray's origin lies inside a box, a sphere and a capsule at once, so a hit on any of these
    // three fails the test.
    Sphere("Self", {0, 0, 0}, 0.8f);
    auto* capsule = Place("Capsule", {0, 0, 0}).AddComponent<Engine::CapsuleCollider>();
    capsule->radius = 0.5f;
    auto& target = Box("Target", {0, 0, 10});
    Frames();
    RaycastHit hit;
    ASSERT_TRUE(Cast(hit));
    EXPECT_EQ(hit.collider, &target);
}

TEST_F(RaycastTest, RaycastAllListsEveryHitNearestFirst)
{
    BuildLine();
    // This trigger lies between the two boxes and must be missing from the list under the default
    // settings.
    Box("Zone", {0, 0, 7}, glm::vec3(1.0f), true);
    Frames();
    std::vector<Engine::RaycastHit> hits;
    // The ray comes from z = 20 and runs backwards, so Far is met at 9.5 and Near at 14.5. That is
    // the reverse of the order in which they were created, so a list in creation order would fail.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 20}, {0, 0, -1}, 100.0f, LayerMask::All(), hits), 2);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, farBox);
    EXPECT_EQ(hits[1].collider, nearBox);
}

TEST_F(RaycastTest, BadRaysAreRefusedWithAWarning)
{
    BuildLine();
    Frames();
    RaycastHit hit;
    // A zero vector cannot be normalised. Apart from its one bad argument, each ray in this test
    // would run into Near.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100.0f, LayerMask::All(), hit));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "no direction"));
    EXPECT_FALSE(Physics::Raycast({0, 0, NAN}, {0, 0, 1}, 100.0f, LayerMask::All(), hit));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "non-finite"));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f, LayerMask::All(), hit));
}
} // namespace
