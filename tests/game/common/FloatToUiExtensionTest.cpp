/*
 * Checks the text shown for a float value, from plain numbers below a thousand to the K, M, B and
 * T suffixes. One table covers finite values in range, and a second test covers values past T,
 * infinity and NaN.
 */
#include "game/common/FloatToUiExtension.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
using Module::Utils::FloatToUiExtension;

TEST(FloatToUiExtensionTest, FormatsCountersWithSuffixes)
{
    // The suffix is chosen before rounding: 999.6 rounds to 1000 with no suffix, and 999999 stays
    // in thousands as 1000K.
    const std::pair<float, const char*> cases[] = {
        {0.5f, "0.5"},         {60.0f, "60"},       {999.6f, "1000"},   {1500.0f, "1.5K"},
        {1234567.0f, "1.23M"}, {2e9f, "2B"},        {1000.0f, "1K"},    {999999.0f, "1000K"},
        {0.0f, "0"},           {0.96f, "1.0"},      {1.0f, "1"},        {999.4f, "999"},
        {2.5f, "3"},           {-5000.0f, "-5000"}, {1005.0f, "1.01K"}, {4.2e12f, "4.2T"},
        {9.99e14f, "999T"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(FloatToUiExtension::ToUiFormat(value), expected) << value;
}

TEST(FloatToUiExtensionTest, BeyondTheLargestSuffixIsReportedAndShownInT)
{
    // The capture is made before the calls so that it sees their errors. The three calls log one
    // error apiece.
    Engine::LogCapture log;
    EXPECT_EQ(FloatToUiExtension::ToUiFormat(1.5e15f), "1500T");
    EXPECT_EQ(FloatToUiExtension::ToUiFormat(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(FloatToUiExtension::ToUiFormat(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains("too large"));
    EXPECT_TRUE(log.Contains("not a number"));
}
} // namespace
