#pragma once

#include "app/AutoplayRobot.h"
#include "app/CommandLine.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace App
{
// `longshot report`: plays the levels headless with the human-like robot, one
// process per seed and several at once, then writes every attempt to
// attempts.csv, one row per level to levels.csv and a chart (balance.svg):
// win rate, median shots and seconds per level, and the money earned against
// the prices of the first sniper's upgrades.
namespace BalanceReport
{
// What --human-like puts on the robot: a reaction of 0.25 to 0.6 s before each
// new target and up to 0.3 degrees of aim error per axis and shot.
AutoplayRobot::Imperfection HumanImperfection();

// One attempt at a level, as a run's output line says it.
struct Attempt
{
    int seed = 0;
    int attempt = 0; // place in its run, 1-based
    int mission = 0; // the level number the player sees
    std::string level;
    bool won = false;
    bool stuck = false; // no result before the runner gave up
    std::string cause;
    float seconds = 0.0f;
    int shots = 0;
    int headShots = 0;
    float money = 0.0f;
    float earned = 0.0f; // level reward and head-shot bonuses of a win
};

// The attempts of one run's output; lines that are not level lines are skipped.
std::vector<Attempt> ParseRun(std::string_view output, int seed);

struct LevelSummary
{
    int mission = 0;
    std::string level;
    int attempts = 0;
    int wins = 0;
    float medianShots = 0.0f;
    float medianSeconds = 0.0f;
    float medianMoneyEarned = 0.0f; // earned up to and including this level, median over the seeds
    int upgradesAffordable = 0;     // of the first sniper, cheapest first, with that money
};

// One row per level number from 1 to `levels`, over every seed's attempts.
// `ladder` is the cumulative price of the upgrades, cheapest first.
std::vector<LevelSummary> Summarise(const std::vector<Attempt>& attempts, int levels,
                                    const std::vector<float>& ladder);

// The cumulative prices of the first sniper's upgrades bought with money
// (not those bought by watching an advertisement), cheapest first.
std::vector<float> UpgradeLadder(const std::filesystem::path& contentDir, std::string& error);

std::string AttemptsCsv(const std::vector<Attempt>& attempts);
std::string LevelsCsv(const std::vector<LevelSummary>& levels);
std::string Chart(const std::vector<LevelSummary>& levels, const std::vector<float>& ladder, int seeds);
} // namespace BalanceReport

// Runs the whole report; the process exit code.
int RunBalanceReport(const Options& options, const std::filesystem::path& contentDir);
} // namespace App
