#include "app/BalanceReport.h"

#include "app/LevelRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using namespace App::BalanceReport;

std::string Line(int number, int mission, const std::string& level, bool won, const std::string& cause,
                 float seconds, int shots, int headShots, float money)
{
    App::LevelRecord record;
    record.number = number;
    record.missionNumber = mission;
    record.level = level;
    record.won = won;
    record.cause = cause;
    record.seconds = seconds;
    record.shots = shots;
    record.headShots = headShots;
    record.money = money;
    return App::LevelRecorder::FormatLine(record) + "\n";
}

// The report reads back exactly what a headless run prints, wins, losses and
// a level that never ended, and skips everything else on the way.
TEST(BalanceReportTest, ARunsOutputReadsBackAsItsAttempts)
{
    const std::string output =
        "[ImpressionHandler] start event\n" + Line(1, 1, "Level_1", true, "", 9.95f, 3, 2, 80) +
        Line(2, 2, "Level_2", false, "SuitcaseEscaped", 17.8f, 1, 0, 80) +
        "Duplicate UiScreenManager found.\n" + Line(3, 2, "Level_2", true, "", 12.5f, 4, 4, 215) +
        "level   4  mission   3  Level_3: no result after 600 s of game time; stopping\n";
    const std::vector<Attempt> attempts = ParseRun(output, 7);
    ASSERT_EQ(attempts.size(), 4u);
    EXPECT_EQ(attempts[0].seed, 7);
    EXPECT_TRUE(attempts[0].won);
    EXPECT_EQ(attempts[0].shots, 3);
    EXPECT_EQ(attempts[0].headShots, 2);
    EXPECT_FLOAT_EQ(attempts[0].seconds, 9.95f);
    EXPECT_FALSE(attempts[1].won);
    EXPECT_EQ(attempts[1].cause, "SuitcaseEscaped");
    EXPECT_EQ(attempts[2].mission, 2);
    EXPECT_FLOAT_EQ(attempts[2].money, 215.0f);
    EXPECT_TRUE(attempts[3].stuck);
    EXPECT_EQ(attempts[3].level, "Level_3");
}

// Retries count as attempts of their level; money earned adds up per seed
// and its median is taken across the seeds, then held against the prices.
TEST(BalanceReportTest, SummaryCountsRetriesAndTakesMediansAcrossSeeds)
{
    auto attempt = [](int seed, int mission, bool won, int shots, float seconds, float earned)
    {
        Attempt a;
        a.seed = seed;
        a.mission = mission;
        a.level = "Level_" + std::to_string(mission);
        a.won = won;
        a.shots = shots;
        a.seconds = seconds;
        a.earned = earned;
        return a;
    };
    const std::vector<Attempt> attempts{
        attempt(1, 1, true, 2, 10, 100), attempt(2, 1, true, 4, 20, 120), attempt(3, 1, true, 6, 30, 140),
        attempt(1, 2, false, 1, 5, 0),   attempt(1, 2, true, 3, 9, 100),  attempt(2, 2, true, 3, 11, 100),
        attempt(3, 2, true, 5, 13, 100),
    };
    const std::vector<float> ladder{150, 250, 400};
    const std::vector<LevelSummary> rows = Summarise(attempts, 3, ladder);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].attempts, 3);
    EXPECT_EQ(rows[0].wins, 3);
    EXPECT_FLOAT_EQ(rows[0].medianShots, 4.0f);
    EXPECT_FLOAT_EQ(rows[0].medianSeconds, 20.0f);
    EXPECT_FLOAT_EQ(rows[0].medianMoneyEarned, 120.0f);
    EXPECT_EQ(rows[0].upgradesAffordable, 0);
    EXPECT_EQ(rows[1].attempts, 4);
    EXPECT_EQ(rows[1].wins, 3);
    EXPECT_FLOAT_EQ(rows[1].medianShots, 3.0f);
    EXPECT_FLOAT_EQ(rows[1].medianMoneyEarned, 220.0f);
    EXPECT_EQ(rows[1].upgradesAffordable, 1);
    EXPECT_EQ(rows[2].attempts, 0) << "a level nobody reached is an empty row";
    EXPECT_EQ(rows[2].mission, 3);

    const std::string csv = LevelsCsv(rows);
    EXPECT_NE(csv.find("2,Level_2,4,3,0.750,3.0,10.00,220,1\n"), std::string::npos) << csv;
    EXPECT_NE(Chart(rows, ladder, 3).find("</svg>"), std::string::npos);
}

// The ladder is the shipped first sniper's paid upgrades, each a quarter
// dearer than the one before, cheapest first and added up.
TEST(BalanceReportTest, TheUpgradeLadderClimbsThroughThePaidUpgrades)
{
    std::string error;
    const std::vector<float> ladder = UpgradeLadder(LONGSHOT_CONTENT_DIR, error);
    EXPECT_EQ(error, "");
    ASSERT_GT(ladder.size(), 5u);
    // Prices added cheapest first: each step is at least as large as the one before.
    for (std::size_t i = 2; i < ladder.size(); ++i)
        EXPECT_GE(ladder[i] - ladder[i - 1], ladder[i - 1] - ladder[i - 2] - 1e-3f) << "step " << i;
    EXPECT_GT(ladder[0], 0.0f);
    EXPECT_TRUE(UpgradeLadder("/nonexistent", error).empty());
    EXPECT_NE(error, "");
}
} // namespace
