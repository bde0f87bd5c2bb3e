/*
 * Checks how a display copies a path's vertices into a line renderer. The fixture builds path,
 * line and display on one inactive object; a test sets what it needs and switches the object on,
 * and one step is enough for the line to be filled. The cases cover counts inside and outside the
 * range the path allows, and the last test shows that the copy is made once.
 */
#include "game/bots/PathDisplay.h"

#include "engine/path/PathCreator.h"
#include "engine/render/LineRenderer.h"
#include "tests/support/TestWorld.h"

#include <string>

namespace
{
struct DisplayCase
{
    const char* name;
    int excludeLastCount;
    int expectedPoints;
    bool reported;
};

// A path of 20 vertices (4.75 units at the default spacing of 0.25) on an
// object away from the origin, drawn by a display on the same object.
class PathDisplayTest : public TestWorld
{
protected:
    PathDisplayTest()
    {
        Engine::SceneObject& object = CreateObject("Route");
        object.SetActive(false);
        // With this offset the local vertex (0, 0, 0) lies at (10, 0, -4) in the world, so mixing
        // up local and world points would show.
        object.GetTransform().SetPosition({10, 0, -4});
        path = object.AddComponent<Engine::PathCreator>();
        path->anchors = {{0, 0, 0}, {0, 0, 4.75f}};
        line = object.AddComponent<Engine::LineRenderer>();
        display = object.AddComponent<Entities::PathDisplay>();
        display->path = path;
    }

    Engine::PathCreator* path = nullptr;
    Engine::LineRenderer* line = nullptr;
    Entities::PathDisplay* display = nullptr;
};

class PathDisplayCountTest : public PathDisplayTest, public ::testing::WithParamInterface<DisplayCase>
{
};

TEST_P(PathDisplayCountTest, DrawsThePathsLocalVerticesLeavingOutTheLastOnes)
{
    display->excludeLastCount = GetParam().excludeLastCount;
    display->GetSceneObject().SetActive(true);
    Step();
    ASSERT_EQ(path->NumPoints(), 20);

    ASSERT_EQ(line->PositionCount(), GetParam().expectedPoints);
    for (int i = 0; i < line->PositionCount(); ++i)
    {
        EXPECT_EQ(line->positions[static_cast<std::size_t>(i)],
                  path->LocalPoints()[static_cast<std::size_t>(i)]);
        // Drawn in the path's own space, so the line lies on the path in the world.
        EXPECT_EQ(line->WorldPosition(i), path->GetPoint(i));
    }
    EXPECT_EQ(logs.Contains(Engine::LogLevel::Error, "excludeLastCount"), GetParam().reported);
}

// A count outside 0 to 20 is clamped and logged as an error: 25 draws 0 points, as 20 does, and -1
// draws 20, as 0 does.
INSTANTIATE_TEST_SUITE_P(Counts, PathDisplayCountTest,
                         ::testing::Values(DisplayCase{"LastOneLeftOut", 1, 19, false},
                                           DisplayCase{"Whole", 0, 20, false},
                                           DisplayCase{"None", 20, 0, false},
                                           DisplayCase{"MoreThanThePathHas", 25, 0, true},
                                           DisplayCase{"Negative", -1, 20, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathDisplayTest, IsDrawnOnceAndNotFollowedByLaterPathChanges)
{
    display->GetSceneObject().SetActive(true);
    Step();
    path->SetAnchors({{0, 0, 0}, {0, 0, 10}});
    Step();
    // Still 20 vertices less the one left out by default; 10 units at the same spacing would give
    // about twice as many.
    EXPECT_EQ(line->PositionCount(), 19);
}
} // namespace
