/*
 * Pins the exact text that NumberText gives for floats and integers, mostly through tables of
 * input and expected string. Default is checked both for its wording and for parsing back to the
 * same float, while Fixed and UpToDecimals are checked for rounding, sign and trailing zeros.
 * Decimal counts out of range are expected to log a warning and still return usable text.
 */
#include "engine/core/NumberText.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{
struct TextCase
{
    float value;
    int decimals;
    const char* expected;
};

TEST(NumberTextTest, DefaultIsShortestTextWithoutPointForWholeValues)
{
    // Negative zero loses its sign, and a third needs eight digits to identify its float. 1e10
    // switches to an exponent because that is shorter than eleven digits, while 16777216 stays
    // plain.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {3.0f, "3"},
        {100.0f, "100"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {1.0f / 3.0f, "0.33333334"},
        {1e10f, "1e+10"},
        {16777216.0f, "16777216"},
        {1e-7f, "1e-07"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(Engine::NumberText::Default(value), expected) << value;
}

TEST(NumberTextTest, DefaultReadsBackAsTheSameFloat)
{
    for (float value : {0.1f, 123.456f, 3.4028235e38f, 1.17549435e-38f, 7e-45f, 0.30000001f})
    {
        std::string text = Engine::NumberText::Default(value);
        float back = 0.0f;
        // On a parse failure from_chars leaves back at 0, which equals none of the inputs, so
        // unreadable text fails the comparison too.
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, value) << text;
    }
}

TEST(NumberTextTest, IntegerIsPlainDecimal)
{
    EXPECT_EQ(Engine::NumberText::Integer(0), "0");
    EXPECT_EQ(Engine::NumberText::Integer(-42), "-42");
    // This value does not fit in 32 bits, so a narrower parameter would change it.
    EXPECT_EQ(Engine::NumberText::Integer(1234567890123), "1234567890123");
}

TEST(NumberTextTest, FixedRoundsTheShownDecimalHalfAwayFromZero)
{
    // Rounding works on the shortest decimal text, not on the stored binary value: 1.005f is
    // really about 1.004999995, yet gives 1.01. A negative value that rounds to zero drops its
    // minus sign.
    const TextCase cases[] = {
        {0.5f, 0, "1"},
        {1.5f, 0, "2"},
        {2.5f, 0, "3"},
        {-2.5f, 0, "-3"},
        {999.6f, 0, "1000"},
        {999.4f, 0, "999"},
        {0.0f, 0, "0"},
        {60.0f, 0, "60"},
        {0.5f, 1, "0.5"},
        {0.96f, 1, "1.0"},
        {0.04f, 1, "0.0"},
        {1.5f, 2, "1.50"},
        {1.005f, 2, "1.01"},
        {0.005f, 2, "0.01"},
        {0.0049f, 2, "0.00"},
        {-0.001f, 2, "0.00"},
        {-0.0f, 1, "0.0"},
        {123.456f, 1, "123.5"},
        {9.995f, 2, "10.00"},
        {1e10f, 1, "10000000000.0"},
        {3.4028235e38f, 0, "340282350000000000000000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::NumberText::Fixed(c.value, c.decimals), c.expected)
            << c.value << " F" << c.decimals;
}

TEST(NumberTextTest, UpToDecimalsDropsTrailingZerosAndBarePoint)
{
    // Rounding comes before trimming: 999.999 becomes 1000.00 and then 1000.
    const TextCase cases[] = {
        {1.5f, 2, "1.5"},    {2.0f, 2, "2"},   {1.234567f, 2, "1.23"}, {999.999f, 2, "1000"},
        {1.005f, 2, "1.01"}, {0.001f, 2, "0"}, {-0.001f, 2, "0"},      {-1.25f, 2, "-1.25"},
        {12.3f, 0, "12"},    {0.1f, 5, "0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::NumberText::UpToDecimals(c.value, c.decimals), c.expected)
            << c.value << " up to " << c.decimals;
}

TEST(NumberTextTest, BadDecimalCountsAreReportedAndClamped)
{
    Engine::LogCapture log;
    EXPECT_EQ(Engine::NumberText::Fixed(1.25f, -1), "1");
    // 40 is cut to 15 decimals, as -1 above is raised to 0.
    EXPECT_EQ(Engine::NumberText::Fixed(0.5f, 40), "0.500000000000000");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "-1 decimals"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "40 decimals"));
}

TEST(NumberTextTest, NonFiniteValuesHaveTheirNames)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Engine::NumberText::Fixed(nan, 2), "NaN");
    EXPECT_EQ(Engine::NumberText::UpToDecimals(-std::numeric_limits<float>::infinity(), 2), "-Infinity");
}
} // namespace
