#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App
{
// What the player asked for on the command line.
struct Options
{
    bool headless = false;
    bool autoplay = false;
    bool offline = false;
    bool validate = false;             // the `validate` subcommand
    int levels = 0;                    // levels the headless robot plays; 0 = one
    std::optional<std::uint32_t> seed; // none: seeded from the clock
    std::string dataDir;               // empty: the user's data directory
    std::string contentDir;            // empty: the content the game was built with
    std::string screenshot;            // empty: no screenshot
    float screenshotAt = 0.0f;         // seconds of game time before the screenshot
    int frames = 0;                    // frames to run before quitting; 0 = no limit
    bool stats = false;                // print frame times, draw calls and triangles at the end
    int untilLevel = 0;                // with --levels: stop once this level number is won; 0 = never
    bool humanLike = false;            // the robot reacts and aims like a person (seeded)

    // The `report` subcommand: the human-like robot over many seeds.
    bool report = false;
    int reportLevels = 40;
    int reportSeeds = 20;
    int reportFirstSeed = 1;
    int reportJobs = 0; // 0: one per processor
    std::string reportOut = "report";
};

// Outcome of parsing: either run with the options, or exit at once with the
// code (0 after --help / --version, 2 after a bad command line) once the
// message has been printed.
struct ParseResult
{
    bool run = false;
    int exitCode = 0;
    std::string message; // for stdout when exitCode is 0, stderr otherwise
    Options options;
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);
ParseResult ParseCommandLine(int argc, char** argv);

const char* Version();
} // namespace App
