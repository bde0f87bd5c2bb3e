/*
 * Turns the words of the command line into an options struct plus a decision: run the game, or
 * print a message and exit. CLI11 does the parsing and writes values straight into the result's
 * options through references bound beforehand. Small validators check the raw text first, so a bad
 * value ends as a one-line message. The overload for argc and argv strips the program name and
 * hands over to the one that takes a vector.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <fmt/format.h>
#include <string>

#ifndef LONGSHOT_VERSION
// Used when the build does not define a version on the compiler's command line.
#define LONGSHOT_VERSION "0.0.0"
#endif

namespace App
{
namespace
{
// CLI11 messages can span lines; the player gets one line and a hint.
std::string OneLine(std::string text)
{
    // Line breaks become spaces first, so one at the end is trimmed by the loop below: "a\nb\n"
    // ends as "a b".
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Seconds of game time a screenshot may wait for: an hour is far past any
// level; anything more (or not a number at all, like "inf") would only run
// the game for ever.
constexpr double MaxSeconds = 3600.0;

// Counts and seconds: plain numbers of 0 or more, with a message a player can read.
CLI::Validator NonNegative(bool whole)
{
    return CLI::Validator(
        [whole](std::string& text) -> std::string
        {
            try
            {
                // used receives how many characters the conversion read. Comparing it with the
                // length rejects trailing text: "12x" converts to 12 but reads 2 of 3 characters.
                // A NaN fails the comparison with 0, and "inf" fails the upper limit, which
                // applies to seconds and not to whole counts.
                std::size_t used = 0;
                double value = whole ? static_cast<double>(std::stoll(text, &used)) : std::stod(text, &used);
                if (used == text.size() && value >= 0.0 && (whole || value <= MaxSeconds))
                    return {};
            }
            catch (const std::exception&)
            {
            }
            // Text that is no number at all makes the conversion throw, and a number that breaks a
            // rule falls out of the try block; both end here. A validator reports failure by
            // returning a non-empty string.
            return whole ? "expected a whole number of 0 or more, got '" + text + "'"
                         : fmt::format("expected a number of seconds from 0 to {:g}, got '{}'", MaxSeconds,
                                       text);
        },
        whole ? "COUNT" : "SECONDS");
}

CLI::Validator NotEmpty(const char* what)
{
    // The lambda keeps the pointer and not a copy of the words, so what must outlive the
    // validator; a string literal does.
    return CLI::Validator([what](std::string& text) -> std::string
                          { return text.empty() ? std::string("expected ") + what + ", got nothing" : ""; },
                          "");
}

// A folder, or a path where one can be made; never an existing file.
CLI::Validator FolderPath()
{
    return CLI::Validator(
        [](std::string& text) -> std::string
        {
            if (text.empty())
                return "expected a folder, got nothing";
            // With an error code, status does not throw. A path that does not exist yet counts as
            // not existing in the test below and is accepted.
            std::error_code ec;
            const auto status = std::filesystem::status(text, ec);
            if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
                return "'" + text + "' is a file, not a folder";
            return {};
        },
        "DIR");
}
} // namespace

const char* Version()
{
    return LONGSHOT_VERSION;
}

ParseResult ParseCommandLine(const std::vector<std::string>& arguments)
{
    ParseResult result;
    // The options below are bound to fields of this struct, so result has to stay alive and in
    // place until parsing is over.
    Options& o = result.options;

    CLI::App app{"Longshot: a casual first-person sniper game.", "longshot"};
    app.set_version_flag("--version", std::string("longshot ") + Version());
    app.add_flag("--headless", o.headless, "Run with no window and no audio device");
    app.add_flag("--autoplay", o.autoplay, "Let the robot player aim and fire");
    app.add_flag("--offline", o.offline, "Behave as if the device had no network");
    app.add_option("--levels", o.levels, "With --headless --autoplay: levels to play (default 1)")
        ->check(NonNegative(true));
    // Parsed into a plain number first and copied to the optional afterwards if the option was
    // given. That keeps "--seed 0" apart from no seed at all.
    std::uint32_t seed = 0;
    auto* seedOption =
        app.add_option("--seed", seed, "Seed of the random generator")->check(NonNegative(true));
    app.add_option("--data-dir", o.dataDir, "Folder for saves and analytics files")->check(FolderPath());
    app.add_option("--content", o.contentDir, "Folder to load content from")->check(CLI::ExistingDirectory);
    auto* shot = app.add_option("--screenshot", o.screenshot, "Render offscreen and write a PNG")
                     ->check(NotEmpty("a file name for the PNG"));
    // Tied to --screenshot: giving --at alone is a parse error and does not pass silently.
    app.add_option("--at", o.screenshotAt, "Game seconds before the screenshot is taken")
        ->check(NonNegative(false))
        ->needs(shot);
    app.add_option("--frames", o.frames, "Quit after N frames")->check(NonNegative(true));
    app.add_flag("--stats", o.stats, "At the end, print frame-time percentiles, draw calls and triangles");
    // `longshot validate --content DIR` reads as well as the other order.
    auto* validate = app.add_subcommand("validate", "Check all content and print every error")->fallthrough();
    app.add_option("--until-level", o.untilLevel,
                   "With --levels: stop early once the level with this number is won")
        ->check(NonNegative(true));
    app.add_flag("--human-like", o.humanLike,
                 "With --autoplay: react and aim like a person (a reaction time and an aim error, seeded)");
    auto* report = app.add_subcommand(
        "report", "Play the levels with the human-like robot over many seeds and write a CSV and a chart");
    // These names belong to the subcommand, so --levels after report fills reportLevels and leaves
    // levels untouched. Zero is refused for levels and seeds, but allowed for jobs, where it has
    // its own meaning.
    report->add_option("--levels", o.reportLevels, "Levels each run plays (default 40)")
        ->check(CLI::PositiveNumber);
    report->add_option("--seeds", o.reportSeeds, "Runs, one per seed (default 20)")
        ->check(CLI::PositiveNumber);
    report->add_option("--first-seed", o.reportFirstSeed, "Seed of the first run (default 1)")
        ->check(NonNegative(true));
    report->add_option("--jobs", o.reportJobs, "Runs at once (default: one per processor)")
        ->check(NonNegative(true));
    report->add_option("--out", o.reportOut,
                       "Folder for the CSV files, the chart and the runs (default report)");

    // CLI11 takes the vector in reverse order and consumes it from the back, so the arguments are
    // copied back to front. Passed in their natural order, values would come before their option
    // names.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try
    {
        app.parse(reversed);
    }
    catch (const CLI::CallForHelp&)
    {
        result.message = app.help();
        return result;
    }
    catch (const CLI::CallForVersion&)
    {
        result.message = std::string("longshot ") + Version() + "\n";
        return result;
    }
    catch (const CLI::ParseError& e)
    {
        // The help and version calls are parse errors too in CLI11's class hierarchy, so this
        // handler has to come after theirs. In front of them it would turn --help into exit code
        // 2.
        result.exitCode = 2;
        result.message = fmt::format("longshot: {} (see --help)\n", OneLine(e.what()));
        return result;
    }

    if (seedOption->count() > 0)
        o.seed = seed;
    o.validate = validate->parsed();
    o.report = report->parsed();
    // Set on this path alone; each early return above leaves run false, and its options may be
    // half filled.
    result.run = true;
    return result;
}

ParseResult ParseCommandLine(int argc, char** argv)
{
    std::vector<std::string> arguments;
    // Starts at 1 because argv[0] is the program name.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return ParseCommandLine(arguments);
}
} // namespace App
