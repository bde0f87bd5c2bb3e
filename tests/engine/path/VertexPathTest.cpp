/*
 * Tests the sampled path that VertexPath builds from a BezierPath and a vertex spacing. Two shared
 * paths, one straight and one bent, are queried by distance, by time as a fraction of the length,
 * and by nearest point. The straight one makes expected values easy to derive, since x equals the
 * distance travelled; the bend checks smoothness and even sampling. Further paths cover closed
 * loops, hairpins, too few anchors and unusable spacings.
 */
#include "engine/path/VertexPath.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace
{
using Engine::BezierPath;
using Engine::EndOfPathInstruction;
using Engine::VertexPath;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A straight path of length 10 along +x, and a bend through three anchors.
class VertexPathTest : public ::testing::Test
{
protected:
    // The flag leaves the path open, and the last argument is the wanted distance between
    // vertices.
    VertexPath straight{BezierPath({{0, 0, 0}, {10, 0, 0}}, false), 0.25f};
    VertexPath bend{BezierPath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, false), 0.2f};
};

TEST_F(VertexPathTest, SamplesEvenlyFromFirstToLastAnchor)
{
    for (const VertexPath* path : {&straight, &bend})
    {
        ASSERT_GT(path->NumPoints(), 10);
        ExpectNear(path->Points().front(), {0, 0, 0});
        // The first gap serves as the measure for the rest, with 2 % allowed because chords across
        // a curve are slightly shorter than the curve.
        const float step = path->Distances()[1];
        for (int i = 1; i < path->NumPoints(); ++i)
            EXPECT_NEAR(glm::length(path->GetPoint(i) - path->GetPoint(i - 1)), step, step * 0.02f) << i;
    }
    EXPECT_NEAR(straight.Length(), 10.0f, 1e-4f);
    // 10 units at a spacing of 0.25 give 40 steps and one more vertex for the start.
    EXPECT_EQ(straight.NumPoints(), 41);
    ExpectNear(bend.Points().back(), {10, 0, 10});
}

TEST_F(VertexPathTest, CurvePassesThroughEveryAnchorWithoutAKink)
{
    // The middle anchor lies on the path and the direction turns smoothly there.
    const float atCorner = bend.GetClosestDistanceAlongPath({10, 0, 0});
    ExpectNear(bend.GetPointAtDistance(atCorner, EndOfPathInstruction::Stop), {10, 0, 0}, 0.01f);
    const glm::vec3 before = bend.GetDirectionAtDistance(atCorner - 0.3f, EndOfPathInstruction::Stop);
    const glm::vec3 after = bend.GetDirectionAtDistance(atCorner + 0.3f, EndOfPathInstruction::Stop);
    // A sharp corner would show a change of 90 degrees between these two directions.
    EXPECT_LT(Engine::Math::Angle(before, after), 20.0f);
    // Halfway round the bend it heads diagonally.
    const glm::vec3 atMiddle = bend.GetDirectionAtDistance(atCorner, EndOfPathInstruction::Stop);
    EXPECT_NEAR(Engine::Math::Angle(atMiddle, glm::normalize(glm::vec3(1, 0, 1))), 0.0f, 5.0f);
}

// On the straight path the x coordinate alone tells where a distance ended up.
struct EndCase
{
    EndOfPathInstruction end;
    float distance;
    float expectedX;
};

TEST_F(VertexPathTest, EndOfPathInstructionsOnAStraightPath)
{
    // Loop wraps by the length of 10, so 12 gives 2 and -2 gives 8. Reverse repeats after 20,
    // there and back: 12 gives 20 - 12 = 8, and 25 gives 5. Stop clamps to the range 0 to 10.
    const EndCase cases[] = {
        {EndOfPathInstruction::Loop, 3.0f, 3.0f},     {EndOfPathInstruction::Loop, 12.0f, 2.0f},
        {EndOfPathInstruction::Loop, 25.0f, 5.0f},    {EndOfPathInstruction::Loop, -2.0f, 8.0f},
        {EndOfPathInstruction::Reverse, 3.0f, 3.0f},  {EndOfPathInstruction::Reverse, 12.0f, 8.0f},
        {EndOfPathInstruction::Reverse, 25.0f, 5.0f}, {EndOfPathInstruction::Reverse, -2.0f, 2.0f},
        {EndOfPathInstruction::Stop, 3.0f, 3.0f},     {EndOfPathInstruction::Stop, 12.0f, 10.0f},
        {EndOfPathInstruction::Stop, 25.0f, 10.0f},   {EndOfPathInstruction::Stop, -2.0f, 0.0f},
        {EndOfPathInstruction::Stop, 10.0f, 10.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "instruction " << static_cast<int>(c.end) << " at " << c.distance);
        ExpectNear(straight.GetPointAtDistance(c.distance, c.end), {c.expectedX, 0, 0});
        // Time 1 is the full length, and times outside 0 to 1 follow the same end rule as
        // distances.
        ExpectNear(straight.GetPointAtTime(c.distance / 10.0f, c.end), {c.expectedX, 0, 0});
    }
}

TEST_F(VertexPathTest, RotationFacesAlongThePath)
{
    const glm::vec3 euler =
        Engine::Math::ToEuler(straight.GetRotationAtDistance(4.0f, EndOfPathInstruction::Stop));
    EXPECT_NEAR(euler.y, 90.0f, 0.01f); // +x is a quarter turn right of +z
    EXPECT_NEAR(euler.x, 0.0f, 0.01f);
    // The rotation gives the path's own direction, also while bouncing back.
    ExpectNear(straight.GetDirectionAtDistance(15.0f, EndOfPathInstruction::Reverse), {1, 0, 0});
}

TEST_F(VertexPathTest, ClosestDistanceAndTime)
{
    struct Case
    {
        glm::vec3 point;
        float distance;
    };
    // Points beside the line are projected onto it; points before the start or past the end are
    // held to 0 and 10.
    const Case cases[] = {
        {{3, 0, 0}, 3.0f}, {{3, 5, 0}, 3.0f}, {{7.5f, 0, -2}, 7.5f}, {{-4, 0, 1}, 0.0f}, {{14, 0, 0}, 10.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(straight.GetClosestDistanceAlongPath(c.point), c.distance, 1e-3f);
        EXPECT_NEAR(straight.GetClosestTimeOnPath(c.point), c.distance / 10.0f, 1e-4f);
    }
    // On the bend: the end anchor is the whole length away, the point itself comes back.
    EXPECT_NEAR(bend.GetClosestDistanceAlongPath({10, 0, 10}), bend.Length(), 1e-3f);
    const glm::vec3 onBend = bend.GetPointAtDistance(7.3f, EndOfPathInstruction::Stop);
    EXPECT_NEAR(bend.GetClosestDistanceAlongPath(onBend), 7.3f, 1e-3f);
    // The bend lies flat at y = 0, so lifting the query point by 2 does not change its nearest
    // point.
    ExpectNear(bend.GetClosestPointOnPath(onBend + glm::vec3(0, 2, 0)), onBend);

    // A path that turns back beside itself: each leg claims the points next to it.
    VertexPath hairpin(BezierPath({{0, 0, 0}, {10, 0, 0}, {10, 0, 2}, {0, 0, 2}}, false), 0.25f);
    EXPECT_NEAR(hairpin.GetClosestDistanceAlongPath({1, 0, -0.1f}), 1.0f, 0.05f);
    // This point sits beside the returning leg, one unit before the path's end, although the first
    // leg is only about two units away.
    EXPECT_NEAR(hairpin.GetClosestDistanceAlongPath({1, 0, 2.1f}), hairpin.Length() - 1.0f, 0.05f);
}

TEST_F(VertexPathTest, ClosedPathReturnsToItsStart)
{
    VertexPath loop(BezierPath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true), 0.25f);
    ExpectNear(loop.Points().back(), loop.Points().front());
    // No end instruction is passed, and the default wraps round, so one unit past the end equals
    // one unit past the start.
    ExpectNear(loop.GetPointAtDistance(loop.Length() + 1.0f), loop.GetPointAtDistance(1.0f));
    EXPECT_GT(loop.Length(), 30.0f);
}

TEST_F(VertexPathTest, DegeneratePathsGiveNeutralAnswers)
{
    // Without any vertex the answers fall back to zero; with one vertex the point queries return
    // that vertex.
    VertexPath empty;
    VertexPath single(BezierPath({{1, 2, 3}}, false), 0.25f);
    for (const VertexPath* path : {&empty, &single})
    {
        EXPECT_EQ(path->Length(), 0.0f);
        EXPECT_EQ(path->GetClosestTimeOnPath({5, 5, 5}), 0.0f);
        EXPECT_EQ(path->GetClosestDistanceAlongPath({5, 5, 5}), 0.0f);
    }
    EXPECT_EQ(single.NumPoints(), 1);
    ExpectNear(single.GetPointAtDistance(4.0f), {1, 2, 3});
    ExpectNear(empty.GetPointAtDistance(4.0f), {0, 0, 0});
    // A NaN distance must not spread into the returned position.
    EXPECT_FALSE(std::isnan(straight.GetPointAtDistance(std::nanf("")).x));
}
TEST_F(VertexPathTest, SpacingsOutOfReasonAreReportedAndWidened)
{
    // Has to exist before the paths, because the warnings are raised while they are built.
    Engine::LogCapture log;
    // 1000 units at 0.001 would need a million steps. The spacing is widened until at most 100000
    // steps remain, which leaves the length unchanged.
    VertexPath fine(BezierPath({{0, 0, 0}, {1000, 0, 0}}, false), 0.001f);
    VertexPath zero(BezierPath({{0, 0, 0}, {1, 0, 0}}, false), 0.0f);

    EXPECT_LE(fine.NumPoints(), 100001);
    EXPECT_NEAR(fine.Length(), 1000.0f, 0.01f);
    // A spacing of zero would never advance along the path, so a small one takes its place.
    EXPECT_LE(zero.NumPoints(), 1001);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "more than 100000 vertices"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "too small"));
}
} // namespace
