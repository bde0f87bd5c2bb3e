/*
 * Replays the game in child processes, one per seed, and turns their text output into balance
 * figures. Control starts in RunBalanceReport, which keeps a limited number of children running,
 * waits for them, and then reads their logs back in seed order. The parsed attempts get their
 * earnings from the level files, are folded into per-level medians, and end up as two CSV files
 * and an SVG chart. The upgrade ladder is read before any child starts, because both the summary
 * and the chart measure money against it. The child's line format, the regular expressions in
 * ParseRun and the level names in the content have to agree, or attempts are skipped or earn
 * nothing.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program. Spawn hands it on so that a child inherits the
// environment of the report.
extern char** environ;

namespace App::BalanceReport
{
namespace
{
using Json = nlohmann::json;

// Gives false both for a file that does not open and for one that does not parse, so callers need
// a single check. The third argument of parse turns exceptions off: a syntax error comes back as a
// discarded value instead.
bool ReadJson(const std::filesystem::path& path, Json& out)
{
    std::ifstream file(path);
    if (!file)
        return false;
    out = Json::parse(file, nullptr, false);
    return !out.is_discarded();
}

// Takes its values by copy because it sorts them. An even count averages the two middle values, so
// 2, 4, 8, 10 gives 6; an empty list gives 0, which is what a level nobody reached shows.
float Median(std::vector<float> values)
{
    if (values.empty())
        return 0.0f;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : 0.5f * (values[mid - 1] + values[mid]);
}

// Level template name -> (reward, head-shot bonus), from the level list.
std::map<std::string, std::pair<float, float>> Rewards(const std::filesystem::path& contentDir)
{
    std::map<std::string, std::pair<float, float>> rewards;
    Json list;
    if (!ReadJson(contentDir / "levels/LevelsData.json", list))
        return rewards;
    for (const Json& entry : list["fields"].value("levels", Json::array()))
    {
        Json level;
        // An entry that is not a path or does not read is passed over, so one bad level file costs
        // only its own rewards.
        if (!entry.is_string() || !ReadJson(contentDir / entry.get<std::string>(), level))
            continue;
        for (const Json& component : level.value("components", Json::array()))
            if (component.value("type", "") == "LevelSetup")
            {
                const Json fields = component.value("fields", Json::object());
                // The key is the name inside the level file, not its path, because
                // RunBalanceReport looks it up by the name printed in a run's output. Two files
                // with the same name share one entry, and the later one wins.
                rewards[level.value("name", "")] = {fields.value("levelReward", 60.0f),
                                                    fields.value("headShotBonus", 10.0f)};
            }
    }
    return rewards;
}

// Quotes a field only when it holds a comma, a quote or a newline, and doubles the quotes inside
// it: a,"b" becomes "a,""b""".
std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// One run: this program again, headless with the human-like robot, its output
// in `log`. Returns the child's id, or -1.
pid_t Spawn(const std::string& self, const Options& options, const std::filesystem::path& contentDir,
            int seed, const std::filesystem::path& dataDir, const std::filesystem::path& log)
{
    // With 20 report levels a child gets --levels 60 and --until-level 20: it may play 60 attempts
    // but is asked to go no further than level 20.
    std::vector<std::string> args{self, "--headless", "--autoplay", "--human-like", "--offline",
                                  // Retries count as levels played: room for two per level.
                                  "--levels", std::to_string(3 * options.reportLevels), "--until-level",
                                  std::to_string(options.reportLevels), "--seed", std::to_string(seed),
                                  "--data-dir", dataDir.string(), "--content", contentDir.string()};
    // These pointers reach into the strings of args, so args must be complete before this loop and
    // must outlive the posix_spawn call. The list ends with a null pointer, as an argv must.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC empties a log left by an earlier report, so ParseRun does not see old lines after
    // the new ones.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns zero on success, so a nonzero result is turned into the -1 that the
    // caller tests for.
    const int failed = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Follows the link that Linux keeps to the running executable, so the children run the same binary
// whatever the working directory is. Empty when the link cannot be read.
std::string SelfPath()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}
} // namespace

// The chart's heading repeats these three numbers as fixed text, so a change here has to be made
// there too.
AutoplayRobot::Imperfection HumanImperfection()
{
    AutoplayRobot::Imperfection human;
    human.reactionMin = 0.25f;
    human.reactionMax = 0.6f;
    human.aimError = 0.3f;
    return human;
}

std::vector<Attempt> ParseRun(std::string_view output, int seed)
{
    // Matches a finished level, for example "level 3 mission 2 Dock lose Timeout 41.50 s shots 7
    // head shots 2 money 1.5e+03". The groups are, in order, attempt, mission, level name, result,
    // seconds, shots, head shots and money. A level name with a space in it would not match. Both
    // expressions are static, so they are built once and not again for each log.
    static const std::regex played(
        R"(^level\s+(\d+)\s+mission\s+(\d+)\s+(\S+)\s+(win|lose\s+\S+)\s+([0-9.]+) s\s+)"
        R"(shots\s+(\d+)\s+head shots\s+(\d+)\s+money\s+([-0-9.eE+]+))");
    // The name group first swallows the colon and then gives it back so that ": no result" can
    // match, which leaves the name without it.
    static const std::regex stuck(R"(^level\s+(\d+)\s+mission\s+(\d+)\s+(\S+): no result)");
    std::vector<Attempt> attempts;
    std::istringstream lines{std::string(output)};
    std::string line;
    std::smatch m;
    while (std::getline(lines, line))
    {
        Attempt a;
        a.seed = seed;
        // The matches in m point into line, so everything needed is copied out before the next
        // getline overwrites it.
        if (std::regex_search(line, m, played))
        {
            a.attempt = std::stoi(m[1]);
            a.mission = std::stoi(m[2]);
            a.level = m[3];
            const std::string result = m[4];
            a.won = result == "win";
            // A loss reads "lose", white space, cause; cutting after the last space or tab leaves
            // "Timeout" from "lose  Timeout".
            if (!a.won)
                a.cause = result.substr(result.find_last_of(" \t") + 1);
            a.seconds = std::stof(m[5]);
            a.shots = std::stoi(m[6]);
            a.headShots = std::stoi(m[7]);
            a.money = std::stof(m[8]);
        }
        else if (std::regex_search(line, m, stuck))
        {
            a.attempt = std::stoi(m[1]);
            a.mission = std::stoi(m[2]);
            a.level = m[3];
            // Such a line carries no figures, so seconds, shots and money keep their zero defaults
            // and won stays false.
            a.stuck = true;
            a.cause = "NoResult";
        }
        else
            continue;
        attempts.push_back(a);
    }
    return attempts;
}

// Fills error only on failure. An empty result without an error is valid and means that nothing is
// sold for money, so callers must test the error text and not the size of the list.
std::vector<float> UpgradeLadder(const std::filesystem::path& contentDir, std::string& error)
{
    Json weapons;
    if (!ReadJson(contentDir / "weapons/WeaponsData.json", weapons))
    {
        error = "weapons/WeaponsData.json does not read as JSON";
        return {};
    }
    const Json snipers = weapons["fields"].value("snipers", Json::array());
    Json sniper;
    // The order of these tests matters: the first element is looked at only once the list is known
    // not to be empty, and used as a path only once it is known to be a string.
    if (snipers.empty() || !snipers[0].is_string() ||
        !ReadJson(contentDir / snipers[0].get<std::string>(), sniper))
    {
        error = "the weapon list names no readable first sniper";
        return {};
    }
    // Each further upgrade of a property costs a quarter more than the one before.
    constexpr float PriceMultiplier = 1.25f;
    std::vector<float> prices;
    for (const auto& [name, value] : sniper["fields"].items())
    {
        // The sniper's fields mix plain settings with upgradable properties; only objects with a
        // price count as upgrades.
        if (!value.is_object() || !value.contains("price") || value.value("byRV", false))
            continue;
        float price = value.value("price", 0.0f);
        // A price of 100 with maxUpgrades 3 adds 100, 125 and 156.25. A property without
        // maxUpgrades adds nothing.
        for (int k = 0; k < value.value("maxUpgrades", 0); ++k, price *= PriceMultiplier)
            prices.push_back(price);
    }
    // Prices of different properties are merged by sorting before they are summed: 100, 125 and 80
    // become 80, 100, 125 and then 80, 180, 305. Entry i is thus the cost of the cheapest i + 1
    // upgrades. With prices of zero or more the sums stay ascending, which the binary search in
    // Summarise relies on.
    std::sort(prices.begin(), prices.end());
    for (std::size_t i = 1; i < prices.size(); ++i)
        prices[i] += prices[i - 1];
    return prices;
}

// Works in two passes: the first sorts attempts into per-level lists and per-seed earnings, the
// second turns these into medians. Rows exist for levels without attempts too, with an empty name
// and zeros.
std::vector<LevelSummary> Summarise(const std::vector<Attempt>& attempts, int levels,
                                    const std::vector<float>& ladder)
{
    // A negative level count is raised to zero first, since converting it to an unsigned size
    // would ask for a huge vector.
    std::vector<LevelSummary> rows(static_cast<std::size_t>(std::max(levels, 0)));
    std::map<int, std::map<int, float>> earnedBySeed; // seed -> mission -> earned there
    std::vector<std::vector<float>> shots(rows.size()), seconds(rows.size());
    for (const Attempt& a : attempts)
    {
        // Keeps mission - 1 a valid index into rows, shots and seconds below. A run may play
        // levels beyond the reported range.
        if (a.mission < 1 || a.mission > levels)
            continue;
        LevelSummary& row = rows[static_cast<std::size_t>(a.mission - 1)];
        row.level = a.level;
        ++row.attempts;
        row.wins += a.won ? 1 : 0;
        shots[static_cast<std::size_t>(a.mission - 1)].push_back(static_cast<float>(a.shots));
        seconds[static_cast<std::size_t>(a.mission - 1)].push_back(a.seconds);
        // A loss adds zero but still creates the seed's entry, so a seed that has earned nothing
        // pulls the median down instead of vanishing from it.
        earnedBySeed[a.seed][a.mission] += a.earned;
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        LevelSummary& row = rows[i];
        row.mission = static_cast<int>(i) + 1;
        row.medianShots = Median(shots[i]);
        row.medianSeconds = Median(seconds[i]);
        std::vector<float> cumulative;
        // Sums per seed first and takes the median afterwards. If seed 1 earned 60 and 80 on
        // levels 1 and 2, and seed 2 earned 70 and 0, the sums at level 2 are 140 and 70 and the
        // median is 105. A seed that stopped earlier keeps counting with the total it had reached.
        for (const auto& [seed, byMission] : earnedBySeed)
        {
            float sum = 0.0f;
            for (const auto& [mission, earned] : byMission)
                if (mission <= row.mission)
                    sum += earned;
            cumulative.push_back(sum);
        }
        row.medianMoneyEarned = Median(cumulative);
        // The distance to the first sum above the money is the number of upgrades it pays for.
        // With a ladder of 80, 180, 305, money of 180 gives 2, because upper_bound steps past an
        // equal value.
        row.upgradesAffordable = static_cast<int>(
            std::upper_bound(ladder.begin(), ladder.end(), row.medianMoneyEarned) - ladder.begin());
    }
    return rows;
}

// The values follow the order of the heading row, so a new column has to be added in both places.
// Only the free-text fields, level and cause, go through CsvField.
std::string AttemptsCsv(const std::vector<Attempt>& attempts)
{
    std::string csv = "seed,attempt,mission,level,result,cause,seconds,shots,head_shots,money,earned\n";
    for (const Attempt& a : attempts)
        csv += fmt::format("{},{},{},{},{},{},{:.2f},{},{},{:.0f},{:.0f}\n", a.seed, a.attempt, a.mission,
                           CsvField(a.level), a.won ? "win" : (a.stuck ? "stuck" : "lose"), CsvField(a.cause),
                           a.seconds, a.shots, a.headShots, a.money, a.earned);
    return csv;
}

// The win rate is a share from 0 to 1 here, while the chart shows percent. A level without
// attempts gets 0 instead of a division by zero.
std::string LevelsCsv(const std::vector<LevelSummary>& levels)
{
    std::string csv = "mission,level,attempts,wins,win_rate,median_shots,median_seconds,median_money_earned,"
                      "upgrades_affordable\n";
    for (const LevelSummary& l : levels)
        csv += fmt::format("{},{},{},{},{:.3f},{:.1f},{:.2f},{:.0f},{}\n", l.mission, CsvField(l.level),
                           l.attempts, l.wins,
                           l.attempts ? static_cast<float>(l.wins) / static_cast<float>(l.attempts) : 0.0f,
                           l.medianShots, l.medianSeconds, l.medianMoneyEarned, l.upgradesAffordable);
    return csv;
}

// Builds the SVG as one string. Later elements are painted over earlier ones, so each panel's
// frame and grid are appended before its bars and lines.
std::string Chart(const std::vector<LevelSummary>& levels, const std::vector<float>& ladder, int seeds)
{
    constexpr float Width = 1200.0f, Left = 80.0f, Right = 60.0f, PanelHeight = 230.0f, Gap = 70.0f,
                    Top = 70.0f;
    const float plotWidth = Width - Left - Right;
    // Counting at least one level keeps the division for step valid when there are no rows.
    const std::size_t n = std::max<std::size_t>(levels.size(), 1);
    // Width of one level's slot: the plot is 1200 - 80 - 60 = 1060 wide, so 20 levels get 53
    // pixels each.
    const float step = plotWidth / static_cast<float>(n);
    const float height = Top + 3.0f * (PanelHeight + Gap) + 20.0f;
    std::string svg = fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{:.0f}" height="{:.0f}" )"
                                  R"(font-family="DejaVu Sans, sans-serif" font-size="12">)"
                                  "\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n",
                                  Width, height);
    svg += fmt::format(
        "<text x=\"{:.0f}\" y=\"32\" font-size=\"20\">Balance over {} levels, {} seeds, human-like "
        "robot (0.25-0.6 s reaction, 0.3 deg aim error)</text>\n",
        Left, levels.size(), seeds);
    // Draws the frame, grid and labels of one panel and returns its upper edge, which the caller
    // needs to place its data with y. The edges lie at 70, 370 and 670 for panels 0, 1 and 2.
    auto panel = [&](int index, const std::string& title, float maxValue, const std::string& unit)
    {
        const float top = Top + static_cast<float>(index) * (PanelHeight + Gap);
        svg += fmt::format("<text x=\"{:.0f}\" y=\"{:.0f}\" font-size=\"15\">{}</text>\n", Left, top - 12,
                           title);
        svg += fmt::format("<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"{:.0f}\" height=\"{:.0f}\" fill=\"none\" "
                           "stroke=\"#888\"/>\n",
                           Left, top, plotWidth, PanelHeight);
        for (int g = 0; g <= 4; ++g)
        {
            // SVG's y grows downwards, so g = 0 is the bottom edge and g = 4 the top; in panel 0
            // these are 300 and 70.
            const float y = top + PanelHeight - PanelHeight * static_cast<float>(g) / 4.0f;
            svg += fmt::format(
                "<line x1=\"{:.0f}\" x2=\"{:.0f}\" y1=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#eee\"/>"
                "<text x=\"{:.0f}\" y=\"{:.1f}\" text-anchor=\"end\">{:.0f}{}</text>\n",
                Left, Left + plotWidth, y, y, Left - 6, y + 4, maxValue * static_cast<float>(g) / 4.0f, unit);
        }
        // Numbers only the first of each five levels (1, 6, 11 and so on), centred under its slot,
        // so that the labels do not crowd.
        for (std::size_t i = 0; i < levels.size(); i += 5)
            svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.0f}\" text-anchor=\"middle\">{}</text>\n",
                               Left + (static_cast<float>(i) + 0.5f) * step, top + PanelHeight + 16,
                               levels[i].mission);
        return top;
    };
    // Maps a value to a height in the panel whose upper edge is top: in panel 0, 75 of 100 lands
    // at 300 - 172.5 = 127.5. Values outside the scale are held at its edges. maxValue must be
    // above zero, which the callers ensure by starting their maxima at 1.
    auto y = [](float top, float value, float maxValue)
    { return top + PanelHeight - PanelHeight * std::clamp(value / maxValue, 0.0f, 1.0f); };

    // Win rate per level.
    float top = panel(0, "Win rate per level (share of attempts won)", 100.0f, "%");
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        const LevelSummary& l = levels[i];
        const float rate =
            l.attempts ? 100.0f * static_cast<float>(l.wins) / static_cast<float>(l.attempts) : 0.0f;
        // 90 percent and more is green, from 70 up to 90 amber, and anything lower red; 9 wins in
        // 10 attempts is just green.
        const char* colour = rate >= 90.0f ? "#4caf50" : rate >= 70.0f ? "#ffb300" : "#e53935";
        // The 2 pixels left free on either side of the bar are why the width is step - 4. The
        // height is measured from the bar's top down to the panel's bottom edge.
        svg +=
            fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"/>\n",
                        Left + static_cast<float>(i) * step + 2, y(top, rate, 100.0f), step - 4,
                        top + PanelHeight - y(top, rate, 100.0f), colour);
    }

    // Median shots (bars) and seconds (line).
    float maxShots = 1.0f, maxSeconds = 1.0f;
    for (const LevelSummary& l : levels)
    {
        maxShots = std::max(maxShots, l.medianShots);
        maxSeconds = std::max(maxSeconds, l.medianSeconds);
    }
    // Rounds the scale up to a full ten: 23 becomes 30, while 40 stays 40.
    maxShots = std::ceil(maxShots / 10.0f) * 10.0f;
    maxSeconds = std::ceil(maxSeconds / 10.0f) * 10.0f;
    top = panel(
        1,
        fmt::format("Median shots per attempt (bars, up to {:.0f}) and median seconds (line, up to {:.0f} s)",
                    maxShots, maxSeconds),
        maxShots, "");
    std::string line;
    // Bars go straight into svg while the line's points are collected aside, so that the line is
    // drawn last and lies over the bars. The two use different scales; the grid labels belong to
    // the shots.
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        const LevelSummary& l = levels[i];
        const float x = Left + static_cast<float>(i) * step;
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"#90caf9\"/>\n", x + 2,
            y(top, l.medianShots, maxShots), step - 4, top + PanelHeight - y(top, l.medianShots, maxShots));
        line += fmt::format("{:.1f},{:.1f} ", x + step / 2, y(top, l.medianSeconds, maxSeconds));
    }
    svg += "<polyline fill=\"none\" stroke=\"#d81b60\" stroke-width=\"2\" points=\"" + line + "\"/>\n";
    svg += fmt::format("<text x=\"{:.0f}\" y=\"{:.0f}\" fill=\"#d81b60\">seconds: {:.0f} at the top</text>\n",
                       Left + plotWidth - 160, top + 16, maxSeconds);

    // Money earned against the upgrade prices.
    float maxMoney = 1.0f;
    for (const LevelSummary& l : levels)
        maxMoney = std::max(maxMoney, l.medianMoneyEarned);
    // The ladder's last sum is its largest, so including it keeps the dashed price lines within
    // the scale even when players earn far less.
    if (!ladder.empty())
        maxMoney = std::max(maxMoney, ladder.back());
    maxMoney = std::ceil(maxMoney / 1000.0f) * 1000.0f;
    top = panel(2,
                "Money earned so far (median over seeds, line) against the first sniper's upgrade prices "
                "(dashed: all of the cheapest n upgrades)",
                maxMoney, "");
    // Index 4 is the sum of the cheapest five upgrades, so the lines are labelled 5, 10, 15 and so
    // on. A ladder shorter than five draws none.
    for (std::size_t k = 4; k < ladder.size(); k += 5)
        svg += fmt::format("<line x1=\"{:.0f}\" x2=\"{:.0f}\" y1=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#8d6e63\" "
                           "stroke-dasharray=\"6,4\"/><text x=\"{:.0f}\" y=\"{:.1f}\" fill=\"#8d6e63\">{} "
                           "upgrades</text>\n",
                           Left, Left + plotWidth, y(top, ladder[k], maxMoney), y(top, ladder[k], maxMoney),
                           Left + plotWidth + 4, y(top, ladder[k], maxMoney) + 4, k + 1);
    // The string still holds the points of the seconds line, which would otherwise join this one.
    line.clear();
    for (std::size_t i = 0; i < levels.size(); ++i)
        line += fmt::format("{:.1f},{:.1f} ", Left + (static_cast<float>(i) + 0.5f) * step,
                            y(top, levels[i].medianMoneyEarned, maxMoney));
    svg += "<polyline fill=\"none\" stroke=\"#2e7d32\" stroke-width=\"2.5\" points=\"" + line + "\"/>\n";
    svg += fmt::format("<text x=\"{:.0f}\" y=\"{:.0f}\" text-anchor=\"middle\">level</text>\n",
                       Left + plotWidth / 2, top + PanelHeight + 34);
    return svg + "</svg>\n";
}
} // namespace App::BalanceReport

namespace App
{
// Problems with the output folder, the weapon data or the program's own path end the report before
// any child is started. After that, a failed run only raises the failure count, and the files are
// still written from whatever the logs hold.
int RunBalanceReport(const Options& options, const std::filesystem::path& contentDir)
{
    using namespace BalanceReport;
    const std::filesystem::path out = options.reportOut;
    std::error_code error;
    // Makes the output folder as well as runs inside it; folders that already exist are no error.
    std::filesystem::create_directories(out / "runs", error);
    if (error)
    {
        std::fprintf(stderr, "longshot report: cannot make the folder %s: %s\n",
                     (out / "runs").string().c_str(), error.message().c_str());
        return 1;
    }
    std::string problem;
    const std::vector<float> ladder = UpgradeLadder(contentDir, problem);
    if (!problem.empty())
    {
        std::fprintf(stderr, "longshot report: %s\n", problem.c_str());
        return 1;
    }
    const std::string self = SelfPath();
    if (self.empty())
    {
        std::fprintf(stderr, "longshot report: cannot find this program to run it again\n");
        return 1;
    }

    // hardware_concurrency may return 0 when the number is unknown, and zero jobs would start
    // nothing, hence the minimum of 1.
    const int jobs = options.reportJobs > 0
                         ? options.reportJobs
                         : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    std::map<pid_t, int> running; // child -> seed
    int next = 0;
    int failures = 0;
    // Alternates between filling the free places and waiting for one child to end. With 5 seeds
    // and 2 jobs, two start at once and each further one starts when a place falls free.
    while (next < options.reportSeeds || !running.empty())
    {
        while (next < options.reportSeeds && static_cast<int>(running.size()) < jobs)
        {
            const int seed = options.reportFirstSeed + next++;
            const std::filesystem::path data = out / "runs" / fmt::format("data-{}", seed);
            // The folder may hold data from an earlier report to the same place; removing it keeps
            // that from carrying over into this run.
            std::filesystem::remove_all(data, error);
            const pid_t pid =
                Spawn(self, options, contentDir, seed, data, out / "runs" / fmt::format("seed-{}.txt", seed));
            if (pid < 0)
            {
                std::fprintf(stderr, "longshot report: seed %d could not be started: %s\n", seed,
                             std::strerror(errno));
                ++failures;
                // next has already moved on, so the seed is counted as failed and not tried again.
                continue;
            }
            running[pid] = seed;
        }
        int status = 0;
        // Blocks until any child ends, whichever was started first, so the loop uses no processor
        // time while it waits.
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0)
            break;
        const auto it = running.find(done);
        if (it == running.end())
            continue;
        // A run that stopped on a level without result still has its lines.
        const bool clean = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
        std::printf("seed %d: %s\n", it->second, clean ? "done" : "crashed");
        // Shows progress at once even when the output goes to a pipe or file, where it would
        // otherwise be held in a buffer.
        std::fflush(stdout);
        failures += clean ? 0 : 1;
        running.erase(it);
    }

    const auto rewards = Rewards(contentDir);
    std::vector<Attempt> attempts;
    // Reads the logs by seed and not in the order the children finished, so the rows of
    // attempts.csv come in the same order whatever the number of jobs. A log that does not open
    // gives no attempts.
    for (int i = 0; i < options.reportSeeds; ++i)
    {
        const int seed = options.reportFirstSeed + i;
        std::ifstream file(out / "runs" / fmt::format("seed-{}.txt", seed));
        std::stringstream text;
        text << file.rdbuf();
        for (Attempt& a : ParseRun(text.str(), seed))
        {
            // A win with 3 head shots at the default values earns 60 + 10 * 3 = 90. Losses, and
            // wins on a level missing from the rewards, keep zero. This has to happen before
            // Summarise, which adds up earned and not the money printed by the run.
            if (a.won)
                if (const auto reward = rewards.find(a.level); reward != rewards.end())
                    a.earned = reward->second.first + reward->second.second * static_cast<float>(a.headShots);
            attempts.push_back(std::move(a));
        }
    }
    const std::vector<LevelSummary> levels = Summarise(attempts, options.reportLevels, ladder);
    std::ofstream(out / "attempts.csv") << AttemptsCsv(attempts);
    std::ofstream(out / "levels.csv") << LevelsCsv(levels);
    std::ofstream(out / "balance.svg") << Chart(levels, ladder, options.reportSeeds);

    int wins = 0;
    for (const Attempt& a : attempts)
        wins += a.won ? 1 : 0;
    std::printf("report: %zu attempts over %d seeds, %d won; %s, %s and %s written\n", attempts.size(),
                options.reportSeeds, wins, (out / "attempts.csv").string().c_str(),
                (out / "levels.csv").string().c_str(), (out / "balance.svg").string().c_str());
    // The files are in place by now either way; the code 1 tells a calling script that at least
    // one seed did not start or did not end normally.
    return failures == 0 ? 0 : 1;
}
} // namespace App
