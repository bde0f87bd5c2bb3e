/*
 * Checks the mapping between a value and its share of a range, in both directions, and two kinds
 * of rounding that send ties to the even neighbour. Nothing here needs a scene, so the helpers are
 * called directly on tables of inputs and results.
 */
#include "game/common/MathHelper.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace
{
TEST(MathHelperTest, PercentageAndValueMapBothWaysWithoutClamping)
{
    struct Case
    {
        float value, min, max, percentage;
    };
    // The share is (value - min) / (max - min): 30 in 10..20 gives 20 / 10 = 2, and the reversed
    // range 4..0 gives (2 - 4) / (0 - 4) = 0.5.
    const Case cases[] = {
        {5.0f, 0.0f, 10.0f, 0.5f},   {15.0f, 10.0f, 20.0f, 0.5f}, {-5.0f, 0.0f, 10.0f, -0.5f},
        {30.0f, 10.0f, 20.0f, 2.0f}, {2.0f, 4.0f, 0.0f, 0.5f},
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(Helpers::MathHelper::GetPercentageByValue(c.value, c.min, c.max), c.percentage)
            << c.value;
        EXPECT_FLOAT_EQ(Helpers::MathHelper::GetValueByPercentage(c.percentage, c.min, c.max), c.value)
            << c.value;
    }
}

TEST(MathHelperTest, EmptyRangeHasPercentageZeroAndIsReported)
{
    Engine::LogCapture log;
    EXPECT_EQ(Helpers::MathHelper::GetPercentageByValue(3.0f, 2.0f, 2.0f), 0.0f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "empty range"));
}

TEST(MathHelperTest, TwoPointDecimalRoundsHalvesToEven)
{
    // 0.125 and 0.375 are exact in binary, so they are true ties: 12.5 hundredths go to 12 and
    // 37.5 go to 38.
    const std::pair<float, float> cases[] = {
        {1.234f, 1.23f},   {1.236f, 1.24f},  {0.125f, 0.12f}, {0.375f, 0.38f},
        {-0.125f, -0.12f}, {150.5f, 150.5f}, {2.0f, 2.0f},    {0.0f, 0.0f},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_FLOAT_EQ(Helpers::MathHelper::TwoPointDecimal(value), expected) << value;
}

TEST(MathHelperTest, RoundHalfToEven)
{
    const std::pair<float, float> cases[] = {
        {7.5f, 8.0f},   {10.5f, 10.0f}, {2.5f, 2.0f},
        {-2.5f, -2.0f}, {-3.5f, -4.0f}, {0.5f, 0.0f},
        {2.4f, 2.0f},   {2.6f, 3.0f},   {16777216.0f, 16777216.0f},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(Helpers::MathHelper::RoundHalfToEven(value), expected) << value;
}
} // namespace
