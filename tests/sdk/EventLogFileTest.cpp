/*
 * Runs the event log with small limits, 10 events in memory and 2000 bytes on disk, and checks
 * what survives. Events go in through Append; the tests then look at the copy in memory and at two
 * files in the fixture's data directory, the current one and the one moved aside under the added
 * suffix ".1".
 */
#include "sdk/EventLogFile.h"

#include "SdkFixture.h"

#include <fstream>
#include <string>
#include <vector>

namespace
{
using EventLogFileTest = SdkTesting::SdkTest;

// A line that is not JSON or has no integer "n" throws here and fails the test, so leftover filler
// cannot pass unnoticed.
std::vector<int> Numbers(const std::filesystem::path& file)
{
    std::vector<int> numbers;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        numbers.push_back(nlohmann::json::parse(line).at("n").get<int>());
    return numbers;
}

// A long online run reports without end; memory and disk must not follow it.
TEST_F(EventLogFileTest, MemoryAndFileStayBoundedAndKeepTheNewestEvents)
{
    Sdk::EventLogFile log("analytics.jsonl", {.events = 10, .fileBytes = 2000});
    for (int n = 0; n < 500; ++n)
        log.Append("GameAnalytics", {{"event", "design"}, {"n", n}});

    const auto events = log.Events();
    ASSERT_EQ(events.size(), 10u);
    // Of 0 to 499 the last ten stay, oldest first: 490 to 499.
    EXPECT_EQ(events.front()["n"], 490);
    EXPECT_EQ(events.back()["n"], 499);

    const auto file = dataDirectory / "analytics.jsonl";
    const auto previous = dataDirectory / "analytics.jsonl.1";
    EXPECT_LE(std::filesystem::file_size(file), 2000u);
    EXPECT_LE(std::filesystem::file_size(previous), 2000u);
    const auto current = Numbers(file);
    const auto before = Numbers(previous);
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(current.back(), 499) << "the newest line is on disk";
    EXPECT_EQ(before.back() + 1, current.front()) << "the two files follow on with no line lost between";
}

TEST_F(EventLogFileTest, AFileLeftLargeByAnEarlierRunIsMovedAsideFirst)
{
    const auto file = dataDirectory / "analytics.jsonl";
    std::ofstream(file) << std::string(5000, 'x') << '\n';
    Sdk::EventLogFile log("analytics.jsonl", {.events = 10, .fileBytes = 2000});
    log.Append("GameAnalytics", {{"event", "design"}, {"n", 1}});
    EXPECT_EQ(Numbers(file), std::vector<int>{1});
    // 5000 characters and the newline: moved whole, though over the limit.
    EXPECT_EQ(std::filesystem::file_size(dataDirectory / "analytics.jsonl.1"), 5001u);
}
} // namespace
