/*
 * Compares each listed easing curve with known values at chosen points, then checks the end points
 * of the whole enum in a loop. The table is the place to add a value for a new curve.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace
{
using Engine::Ease;

struct EaseCase
{
    Ease ease;
    float t;
    float expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase>
{
};

TEST_P(EaseTest, EvaluatesKnownValue)
{
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Engine::EvaluateEase(c.ease, c.t), c.expected, 1e-4f);
}

// The in-out curves are sampled in both halves: InOutQuad gives 2 * 0.25^2 = 0.125 at 0.25 and 1 -
// 0.125 = 0.875 at 0.75. The three OutBounce points lie on different arcs of the curve, and
// InBounce mirrors it: 1 - 0.765625 = 0.234375.
INSTANTIATE_TEST_SUITE_P(
    Values, EaseTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::InSine, 0.5f, 0.292893f},
                      EaseCase{Ease::OutSine, 0.5f, 0.707107f}, EaseCase{Ease::InOutSine, 0.25f, 0.146447f},
                      EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                      EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.25f, 0.0625f}, EaseCase{Ease::InOutCubic, 0.75f, 0.9375f},
                      EaseCase{Ease::InBack, 0.5f, -0.0876975f}, EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
                      EaseCase{Ease::OutBounce, 0.2f, 0.3025f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::OutBounce, 0.8f, 0.94f}, EaseCase{Ease::InBounce, 0.5f, 0.234375f},
                      EaseCase{Ease::OutElastic, 0.1f, 1.25f}));

// Every ease must start at 0 and land on 1, or tweens would jump at their ends.
TEST(EaseEndsTest, EveryEaseMapsZeroToZeroAndOneToOne)
{
    // Relies on the enum running without gaps from 0 to OutElastic; an ease declared after that
    // one would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::OutElastic); ++i)
    {
        auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(Engine::EvaluateEase(ease, 0.0f), 0.0f, 1e-5f) << "ease " << i;
        EXPECT_NEAR(Engine::EvaluateEase(ease, 1.0f), 1.0f, 1e-5f) << "ease " << i;
    }
}
} // namespace
