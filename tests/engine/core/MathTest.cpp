/*
 * These tests fix the conventions of the math helpers: angles are in degrees, forward is +z, up is
 * +y, and Euler rotations apply roll, then pitch, then yaw. Rotations are mostly compared by the
 * axes they turn or as whole orientations, since different angles can describe the same one. The
 * rest covers interpolation, angle wrapping and scalar helpers, mainly at their limits.
 */
#include "engine/core/Math.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>

namespace
{
namespace M = Engine::Math;

constexpr float Tolerance = 1e-4f;

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = Tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct EulerCase
{
    glm::vec3 euler;
    glm::vec3 forward; // the rotated +z
    glm::vec3 up;      // the rotated +y
};

TEST(MathTest, EulerTurnsTheAxesAsTheConventionsSay)
{
    // Both the sine and cosine of 45 degrees. For (30, 45, 0), pitch turns forward into (0, -s30,
    // c30), then yaw splits the z part evenly between x and z, giving (c30 * h, -s30, c30 * h).
    const float h = std::sqrt(0.5f);
    const float c30 = std::cos(30.0f * M::Deg2Rad);
    const float s30 = std::sin(30.0f * M::Deg2Rad);
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}}, // yaw right
        {{0, 180, 0}, {0, 0, -1}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}}, // positive pitch looks down
        {{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}}, // roll leaves forward
        {{30, 45, 0}, {c30 * h, -s30, c30 * h}, {s30 * h, c30, s30 * h}},
        {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},  // roll first, then yaw
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}}, // pitch before yaw
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        // The mixed cases depend on order. For (0, 90, 90), roll takes up to -x and yaw then takes
        // that to +z; the other way round, up would end at -x.
        const glm::quat q = M::Euler(c.euler);
        ExpectVec(q * M::Forward, c.forward);
        ExpectVec(q * M::Up, c.up);
    }
}

TEST(MathTest, ToEulerReadsBackInZeroTo360)
{
    const struct
    {
        glm::vec3 in;
        glm::vec3 out;
    } cases[] = {
        {{-10, 0, 0}, {350, 0, 0}},          {{0, -90, 0}, {0, 270, 0}}, {{0, 0, -45}, {0, 0, 315}},
        {{30, 45, 60}, {30, 45, 60}},        {{0, 360, 0}, {0, 0, 0}},   {{0, 720.5f, 0}, {0, 0.5f, 0}},
        {{-0.001f, 0, 0}, {359.999f, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        const glm::vec3 e = M::ToEuler(M::Euler(c.in));
        ExpectVec(e, c.out, 2e-3f);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE(e[i], 0.0f);
            // The upper bound is strict: a full turn must read as 0, not 360.
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

TEST(MathTest, EulerRoundTripsForPitchInsideTheOpenRange)
{
    // Close to straight up and down too, where reading pitch is hardest.
    for (float pitch :
         {-89.95f, -89.8f, -89.5f, -85.0f, -51.0f, -17.0f, 0.0f, 17.0f, 51.0f, 85.0f, 89.5f, 89.8f, 89.95f})
        for (float yaw = 0.0f; yaw < 360.0f; yaw += 47.0f)
            for (float roll = 0.0f; roll < 360.0f; roll += 61.0f)
            {
                const glm::quat q = M::Euler(pitch, yaw, roll);
                const glm::quat back = M::Euler(M::ToEuler(q));
                // Compares orientations rather than angles, so a different but equivalent set of
                // angles would also pass.
                EXPECT_TRUE(M::Approximately(q, back, 0.05f)) << pitch << " " << yaw << " " << roll;
                // ToEuler returns a pitch of -17 as 343, so a plain subtraction would be off by
                // 360; DeltaAngle compares around the circle.
                EXPECT_NEAR(M::DeltaAngle(M::ToEuler(q).x, pitch), 0.0f, 0.01f);
            }
}

TEST(MathTest, ToEulerAtStraightUpOrDownPutsTheTurnInYaw)
{
    // Yaw and roll are the same axis here; whatever the split, the
    // orientation read back must be the one put in.
    for (float pitch : {90.0f, -90.0f})
    {
        const glm::quat q = M::Euler(pitch, 30.0f, 20.0f);
        const glm::vec3 e = M::ToEuler(q);
        // With roll fixed at zero, yaw carries the whole turn: 30 - 20 = 10 at pitch 90, and 30 +
        // 20 = 50 at pitch -90.
        EXPECT_FLOAT_EQ(e.z, 0.0f);
        EXPECT_TRUE(M::Approximately(M::Euler(e), q, 0.1f));
    }
}

TEST(MathTest, LookRotationPutsForwardOnTheDirection)
{
    EXPECT_NEAR(M::ToEuler(M::LookRotation({0, 0, -1})).y, 180.0f, 1e-3f);
    const glm::vec3 directions[] = {{1, 0, 0}, {0, 0, 1}, {1, 2, 3}, {-4, -1, 0.5f}, {0, 1, 0}, {0, -1, 0}};
    for (glm::vec3 d : directions)
    {
        SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
        const glm::quat q = M::LookRotation(d);
        // The directions are not all unit length, so the expected vector is normalized first.
        ExpectVec(q * M::Forward, glm::normalize(d));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        // Up stays on the side of world up (level roll) unless looking along it.
        if (std::fabs(glm::normalize(d).y) < 0.99f)
        {
            EXPECT_GT((q * M::Up).y, 0.0f);
            EXPECT_NEAR((q * M::Right).y, 0.0f, 1e-5f);
        }
    }
    // Straight up reads as pitch -90 (i.e. 270) with no yaw.
    ExpectVec(M::ToEuler(M::LookRotation({0, 1, 0})), {270, 0, 0}, 1e-3f);
    // A zero direction points nowhere, and the result is the identity rotation.
    EXPECT_TRUE(M::Approximately(M::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0)));
}

TEST(MathTest, InterpolationClampsAndTakesTheShortArc)
{
    const glm::quat a = M::Euler(0, 10, 0);
    const glm::quat b = M::Euler(0, 350, 0);
    for (auto interpolate : {&M::Nlerp, &M::Slerp})
    {
        // From 10 to 350 the short way is 20 degrees through 0, so halfway is 0 and not 180.
        // NormalizeAngle keeps a result just below 360 close to 0 for the comparison.
        EXPECT_NEAR(M::NormalizeAngle(M::ToEuler(interpolate(a, b, 0.5f)).y), 0.0f, 1e-3f);
        EXPECT_TRUE(M::Approximately(interpolate(a, b, -1.0f), a));
        EXPECT_TRUE(M::Approximately(interpolate(a, b, 2.0f), b));
        // Sign-flipped quaternions are the same orientation.
        EXPECT_TRUE(M::Approximately(interpolate(a, -b, 1.0f), b));
    }
    // Slerp turns at an even rate, so a quarter of 90 is 22.5. Nlerp would give about 21.6 here,
    // which is why it is not checked.
    EXPECT_NEAR(M::ToEuler(M::Slerp(M::Euler(0, 0, 0), M::Euler(0, 90, 0), 0.25f)).y, 22.5f, 1e-3f);
    EXPECT_NEAR(M::Angle(M::RotateTowards(M::Euler(0, 0, 0), M::Euler(0, 90, 0), 30.0f), M::Euler(0, 0, 0)),
                30.0f, 1e-3f);
}

TEST(MathTest, AngleHelpers)
{
    const struct
    {
        float in, normalized, normalized360;
    } cases[] = {
        {0, 0, 0},   {180, 180, 180}, {-180, 180, 180}, {190, -170, 190}, {-190, 170, 170},
        {360, 0, 0}, {720, 0, 0},     {-1e-9f, 0, 0},   {540, 180, 180},  {-90, -90, 270},
    };
    for (const auto& c : cases)
    {
        // The range is open at -180 and closed at 180, so -180 and 540 both become 180.
        EXPECT_NEAR(M::NormalizeAngle(c.in), c.normalized, 1e-4f) << c.in;
        EXPECT_NEAR(M::NormalizeAngle360(c.in), c.normalized360, 1e-4f) << c.in;
        // Adding 360 to -1e-9f rounds to exactly 360 in float, so simple wrapping would break this
        // bound.
        EXPECT_LT(M::NormalizeAngle360(c.in), 360.0f);
    }
    EXPECT_FLOAT_EQ(M::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(M::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(M::DeltaAngle(0, 180), 180);
    // Moves across the wrap by the short way: a step of 5 gives 355, while a step of 50 exceeds
    // the 20 degrees left and stops at 10.
    EXPECT_FLOAT_EQ(M::MoveTowardsAngle(350, 10, 5), 355);
    EXPECT_FLOAT_EQ(M::MoveTowardsAngle(350, 10, 50), 10);
    EXPECT_FLOAT_EQ(M::Repeat(7.5f, 5), 2.5f);
    // A negative input still lands inside the range, unlike std::fmod, which would return -1.
    EXPECT_FLOAT_EQ(M::Repeat(-1, 5), 4);
    // Past the length of 5 the value runs back down: 5 - (7 - 5) = 3.
    EXPECT_FLOAT_EQ(M::PingPong(7, 5), 3);
    EXPECT_FLOAT_EQ(M::Angle(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)), 90);
    // Turning from +z to +x about +y is positive, the same direction as yaw; swapping the two
    // vectors flips the sign.
    EXPECT_FLOAT_EQ(M::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90);
    EXPECT_FLOAT_EQ(M::SignedAngle({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90);
}

TEST(MathTest, ScalarHelpers)
{
    EXPECT_FLOAT_EQ(M::Lerp(2, 4, 0.5f), 3);
    EXPECT_FLOAT_EQ(M::Lerp(2, 4, 3), 4);
    // Without clamping, the result runs past the end: 2 + (4 - 2) * 3 = 8.
    EXPECT_FLOAT_EQ(M::LerpUnclamped(2, 4, 3), 8);
    EXPECT_FLOAT_EQ(M::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(M::InverseLerp(2, 4, 10), 1);
    // An empty range would divide by zero; the result is 0 instead.
    EXPECT_FLOAT_EQ(M::InverseLerp(2, 2, 10), 0);
    EXPECT_FLOAT_EQ(M::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(M::MoveTowards(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(M::MoveTowards(9, 10, 3), 10);
    ExpectVec(M::MoveTowards(glm::vec3(0), glm::vec3(0, 0, 10), 4), {0, 0, 4});
    ExpectVec(M::MoveTowards(glm::vec3(0), glm::vec3(0, 0, 1), 4), {0, 0, 1});
    EXPECT_TRUE(M::Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the values, so 0.5 passes at a million while 0.001 fails at 1. Near
    // zero a small absolute tolerance has to take over, as the last check shows.
    EXPECT_TRUE(M::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(M::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(M::Approximately(0.0f, 1e-7f));
}
} // namespace
