/*
 * Checks App::ParseCommandLine by its result alone: whether to run, the exit code and message if
 * not, and the options read. One parameterised test covers the refused lines, and single tests
 * cover accepted lines and those that only print something. The cases pass argument lists
 * directly, without a program name in front.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace
{
// A command line that must be refused, and a text its message must contain, such as the offending
// value or option.
struct BadLine
{
    std::vector<std::string> arguments;
    const char* fragment;
};

// Empty, but TEST_P needs a fixture that carries the parameter.
class CommandLineBadInput : public ::testing::TestWithParam<BadLine>
{
};

TEST_P(CommandLineBadInput, ExitsWithCodeTwoAndOneLine)
{
    const auto& c = GetParam();
    App::ParseResult r = App::ParseCommandLine(c.arguments);
    EXPECT_FALSE(r.run);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find(c.fragment), std::string::npos) << r.message;
    // The first line break must also be the last character: "bad\n" has size 4 and its break at 3.
    EXPECT_EQ(r.message.find('\n'), r.message.size() - 1) << "one line only: " << r.message;
}

// 1e39 is a valid number but beyond the range of a float, and 3601 is one past the upper limit.
// "--at" alone must point to the missing "--screenshot".
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineBadInput,
                         ::testing::Values(BadLine{{"--bogus"}, "--bogus"},
                                           BadLine{{"--levels", "ten"}, "ten"},
                                           BadLine{{"--levels", "-3"}, "-3"}, BadLine{{"--seed"}, "--seed"},
                                           BadLine{{"--content", "/no/such/dir"}, "/no/such/dir"},
                                           BadLine{{"--at", "2"}, "--screenshot"},
                                           BadLine{{"--screenshot", "a.png", "--at", "inf"}, "'inf'"},
                                           BadLine{{"--screenshot", "a.png", "--at", "1e39"}, "'1e39'"},
                                           BadLine{{"--screenshot", "a.png", "--at", "nan"}, "'nan'"},
                                           BadLine{{"--screenshot", "a.png", "--at", "3601"}, "0 to 3600"},
                                           BadLine{{"--screenshot", ""}, "a file name"},
                                           BadLine{{"--data-dir", "/dev/null"}, "is a file, not a folder"},
                                           BadLine{{"--data-dir", ""}, "expected a folder"}));

TEST(CommandLineTest, ReadsEveryOption)
{
    App::ParseResult r = App::ParseCommandLine({"--headless", "--autoplay", "--levels", "10", "--seed", "1",
                                                "--data-dir", "/tmp/x", "--offline", "--screenshot", "a.png",
                                                "--at", "1.5", "--frames", "30"});
    ASSERT_TRUE(r.run) << r.message;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_TRUE(o.offline);
    EXPECT_EQ(o.levels, 10);
    // An assertion that stops the test, because the next line dereferences the optional.
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 1u);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_FLOAT_EQ(o.screenshotAt, 1.5f);
    EXPECT_EQ(o.frames, 30);
    EXPECT_FALSE(o.validate);
}

TEST(CommandLineTest, HelpVersionAndValidateExitCleanly)
{
    // Exit code 0 with run false means print the message and end normally, unlike the 2 of a
    // refused line.
    auto help = App::ParseCommandLine({"--help"});
    EXPECT_FALSE(help.run);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.message.find("--autoplay"), std::string::npos);

    auto version = App::ParseCommandLine({"--version"});
    EXPECT_FALSE(version.run);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.message.find("longshot"), std::string::npos);

    // A bare word without dashes, and run stays true because the validation is still to be done.
    auto validate = App::ParseCommandLine({"validate"});
    ASSERT_TRUE(validate.run);
    EXPECT_TRUE(validate.options.validate);
    EXPECT_FALSE(validate.options.seed.has_value());

    // The folder has to exist, as the refused "/no/such/dir" above shows, hence /tmp.
    auto elsewhere = App::ParseCommandLine({"validate", "--content", "/tmp"});
    ASSERT_TRUE(elsewhere.run) << elsewhere.message;
    EXPECT_TRUE(elsewhere.options.validate);
    EXPECT_EQ(elsewhere.options.contentDir, "/tmp");
}
} // namespace
