/*
 * Exercises PathCreator as a component: anchors are given in the object's local space, while
 * distances, points and rotations are answered in world space. The tests move, turn, scale and
 * reparent the object after the path is built and expect later queries to follow. They also cover
 * when the path is rebuilt and announced, how short anchor lists are reported, and how a path is
 * created from content and copied.
 */
#include "engine/path/PathCreator.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/Template.h"
#include "engine/core/Math.h"
#include "tests/support/TestWorld.h"

#include <glm/geometric.hpp>

namespace
{
using Engine::EndOfPathInstruction;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PathCreatorTest : public TestWorld
{
protected:
    // The object is placed before its anchors are set; the anchors stay relative to that position.
    Engine::PathCreator& MakePath(std::vector<glm::vec3> anchors, glm::vec3 position = {0, 0, 0})
    {
        auto& object = CreateObject("Path");
        object.GetTransform().SetPosition(position);
        auto* path = object.AddComponent<Engine::PathCreator>();
        path->SetAnchors(std::move(anchors));
        return *path;
    }
};

TEST_F(PathCreatorTest, AnswersInWorldSpaceAndFollowsItsObject)
{
    auto& path = MakePath({{0, 0, 0}, {10, 0, 0}}, {0, 1, 5});
    ExpectNear(path.GetPointAtDistance(4.0f, EndOfPathInstruction::Stop), {4, 1, 5});
    ExpectNear(path.LocalPoints().back(), {10, 0, 0});

    // Turned a quarter to the left and moved: the path goes along -z from its new place.
    path.GetTransform().SetPosition({2, 0, 0});
    path.GetTransform().SetRotation(Engine::Math::Euler(0, -90, 0));
    // The yaw of -90 carries local +x onto world +z, so the local point (4, 0, 0) lands at (2, 0,
    // 4).
    ExpectNear(path.GetPointAtDistance(4.0f, EndOfPathInstruction::Stop), {2, 0, 4});
    // The query point is off the line in x and y; only its z of 6 counts along the path.
    EXPECT_NEAR(path.GetClosestDistanceAlongPath({3, 7, 6}), 6.0f, 1e-3f);
    EXPECT_NEAR(Engine::Math::ToEuler(path.GetRotationAtDistance(1.0f)).y, 0.0f, 0.01f);

    path.GetTransform().SetLocalScale({2, 2, 2});
    // Length is measured in world units, so doubling the scale turns 10 into 20.
    EXPECT_NEAR(path.Length(), 20.0f, 1e-3f);
}

TEST_F(PathCreatorTest, MovingAParentCarriesThePathAlong)
{
    auto& parent = CreateObject("Car");
    auto& object = CreateObject("Route", &parent);
    auto* path = object.AddComponent<Engine::PathCreator>();
    path->SetAnchors({{0, 0, 0}, {0, 0, 10}});
    ExpectNear(path->GetPointAtDistance(5.0f), {0, 0, 5}); // fills the world cache

    // Only the parent moves here, so the child's cached world points must be renewed without any
    // call on the path itself.
    parent.GetTransform().SetPosition({3, 0, 0});

    ExpectNear(path->GetPointAtDistance(5.0f), {3, 0, 5});
    EXPECT_NEAR(path->GetClosestDistanceAlongPath({3, 0, 7}), 7.0f, 1e-3f);
}

TEST_F(PathCreatorTest, RaisesPathUpdatedWhenRebuilt)
{
    auto& path = MakePath({{0, 0, 0}, {10, 0, 0}});
    int updates = 0;
    // Subscribed after MakePath, so the first build is not counted.
    auto connection = path.pathUpdated.Subscribe([&] { ++updates; });

    path.SetAnchors({{0, 0, 0}, {0, 0, 4}});
    path.anchors.push_back({0, 0, 8});
    // Writing to anchors directly announces nothing until this call, whereas SetAnchors rebuilds
    // and notifies by itself. That makes two updates.
    path.NotifyPathModified();

    EXPECT_EQ(updates, 2);
    EXPECT_NEAR(path.Length(), 8.0f, 1e-3f);
}

TEST_F(PathCreatorTest, ContentAnchorsAreBuiltOnCreation)
{
    auto& object = CreateObject("Inactive");
    // Keeps the path unbuilt while its field is filled in; activation then builds it from the
    // finished anchors.
    object.SetActive(false);
    auto* path = object.AddComponent<Engine::PathCreator>();
    path->anchors = {{0, 0, 0}, {0, 0, 6}};
    object.SetActive(true);
    EXPECT_NEAR(path->Length(), 6.0f, 1e-3f);
    // 24 steps of 0.25 cover the 6 units, plus the starting point.
    EXPECT_EQ(path->NumPoints(), 25);
}

TEST_F(PathCreatorTest, TooFewAnchorsAreReported)
{
    // A path made empty and filled in later is no mistake.
    auto& empty = CreateWith<Engine::PathCreator>("Empty");
    EXPECT_FALSE(logs.Contains("at least two anchors"));
    EXPECT_EQ(empty.Length(), 0.0f);

    auto& path = MakePath({{1, 0, 0}});
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "at least two anchors"));
    EXPECT_EQ(path.Length(), 0.0f);
    // With a single anchor the path has no length, and a distance of 3 still gives that anchor.
    ExpectNear(path.GetPointAtDistance(3.0f), {1, 0, 0});
}

// A mover stepping along a path the way the game's path follower does: a
// distance growing by speed x frame time, finished once past 97 % of the path.
TEST_F(PathCreatorTest, LengthTenPathAtSpeedThreeEndsAboutThreePointTwoSecondsAfterFirstStep)
{
    auto& path = MakePath({{0, 0, 0}, {10, 0, 0}});
    glm::vec3 target = path.GetPointAtDistance(0.0f);
    float distance = path.GetClosestDistanceAlongPath(target);
    const float dt = 1.0f / 60.0f;
    float elapsed = 0.0f;
    // The threshold lies at 9.7 units, which takes about 3.23 seconds at speed 3 and leaves 0.3
    // units to go. The elapsed limit ends the loop if the path never reports progress.
    while (path.GetClosestTimeOnPath(target) <= 0.97f && elapsed < 10.0f)
    {
        distance += 3.0f * dt;
        target = path.GetPointAtDistance(distance, EndOfPathInstruction::Stop);
        elapsed += dt;
    }
    EXPECT_NEAR(elapsed, 3.23f, 0.05f);
    EXPECT_NEAR(10.0f - target.x, 0.3f, 0.05f);
}
TEST_F(PathCreatorTest, BuildsFromContentAndCopiesWithItsObject)
{
    // The component type has to be registered before the template that names it is parsed and
    // instantiated.
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
    Engine::ContentDatabase content(LONGSHOT_CONTENT_DIR);
    auto path = content.ParseTemplate(R"({"name": "Route", "transform": {"position": [0, 0, 3]},
        "components": [{"type": "PathCreator",
                        "fields": {"anchors": [[0, 0, 0], [0, 0, 4], [4, 0, 4]], "vertexSpacing": 0.5}}]})",
                                      "templates/test/Route.json");
    ASSERT_NE(path, nullptr);

    Engine::SceneObject* route = Engine::Instantiate(engine, *path);
    ASSERT_NE(route, nullptr);
    auto* creator = route->GetComponent<Engine::PathCreator>();
    ASSERT_NE(creator, nullptr);
    ExpectNear(creator->GetPointAtDistance(0.0f), {0, 0, 3});
    // The last anchor (4, 0, 4) is shifted by the template's position of 3 along z.
    ExpectNear(creator->GetPointAtTime(1.0f, EndOfPathInstruction::Stop), {4, 0, 7});

    Engine::SceneObject* copy = Engine::Instantiate(*route);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<Engine::PathCreator>();
    EXPECT_EQ(copied->NumPoints(), creator->NumPoints());
    EXPECT_NEAR(copied->Length(), creator->Length(), 1e-4f);
    // The copy takes over the path's shape but starts without listeners.
    EXPECT_TRUE(copied->pathUpdated.Empty());
}
} // namespace
