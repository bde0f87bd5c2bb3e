/*
 * Runs the whole program in forked child processes and judges it from outside, by exit code,
 * printed lines, log and the files it leaves in its data folder. Most tests build an argument list
 * with the fixture, pass it to the run helper, which waits for the child and collects its output,
 * and then match the lines against the patterns for level and summary lines. The tests that need a
 * signal, a held lock or altered content arrange that around the same steps. Two tests stand
 * apart: one checks the text of a level line directly, without a child, and one forks by itself
 * because it must act while the child is still running.
 */
#include "app/CommandLine.h"
#include "app/LevelRecorder.h"
#include "app/Program.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/Storage.h"
#include "engine/storage/StorageDatabase.h"
#include "game/progression/SaveKeys.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// One run of the program as `longshot <arguments>` would do it, in a child
// process: the toolkit and the SDK stand-ins are process-wide, so every run
// needs a process of its own, as it has in real life.
struct ProgramRun
{
    // Stays -1 when the fork or the wait failed, and is also -1 when a signal ended the child, so
    // no such run can pass for a normal exit.
    int exitCode = -1;
    std::vector<std::string> lines;    // what it printed on stdout
    std::vector<std::string> messages; // and on stderr (the log)
};

std::vector<std::string> ReadLines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The file names are made before the fork from the parent's process id, so both sides agree on
// them. The child sends its two streams there and the parent reads them once the child is gone.
// Exit codes 90 and 91 mean that the redirection failed or that the arguments did not ask for a
// run.
ProgramRun RunProgram(std::vector<std::string> arguments)
{
    const std::string stem = "longshot-run-" + std::to_string(::getpid());
    const fs::path output = fs::temp_directory_path() / (stem + ".txt");
    const fs::path log = fs::temp_directory_path() / (stem + "-log.txt");
    // Text still in the buffers would be copied into the child by the fork and written out a
    // second time when the child reopens its streams.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0)
    {
        if (!std::freopen(output.c_str(), "w", stdout) || !std::freopen(log.c_str(), "w", stderr))
            ::_exit(90);
        App::ParseResult parsed = App::ParseCommandLine(arguments);
        if (!parsed.run)
            ::_exit(91);
        int code = 0;
        {
            // The inner block destroys the program before the process ends, because _exit runs no
            // destructors for it.
            App::Program program(std::move(parsed.options));
            code = program.Run();
        }
        // _exit does not flush stdio either, so without these two calls the last lines could be
        // missing from the files.
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(code);
    }
    ProgramRun run;
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Waiting for the child comes first, so the files are complete when they are read.
    run.lines = ReadLines(output);
    run.messages = ReadLines(log);
    fs::remove(output);
    fs::remove(log);
    return run;
}

// The log lines that report a fault, one a line.
std::string Problems(const ProgramRun& run)
{
    std::string problems;
    // rfind with position 0 can match only at the start of the line, so a message that merely
    // mentions a warning further on is not counted.
    for (const std::string& line : run.messages)
        if (line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0)
            problems += line + "\n";
    return problems;
}

// Hands out data folders, remembers them and deletes them after the test, whether it passed or
// not.
class HeadlessRunTest : public ::testing::Test
{
protected:
    fs::path NewDataDir()
    {
        // The process id keeps parallel test processes apart, and the count keeps apart several
        // folders of one test: the first ends in -0, the second in -1.
        fs::path dir = fs::temp_directory_path() /
                       ("longshot-data-" + std::to_string(::getpid()) + "-" + std::to_string(_dirs.size()));
        // A folder left behind by an earlier process with the same id would bring its old progress
        // along.
        fs::remove_all(dir);
        fs::create_directories(dir);
        _dirs.push_back(dir);
        return dir;
    }
    ~HeadlessRunTest() override
    {
        for (const auto& dir : _dirs)
            fs::remove_all(dir);
    }

    // The order of the arguments matters to callers, which edit the list by position: 0 is
    // --headless, 2 and 3 are --levels and its number, 7 is the content folder. The fixed seed is
    // what lets two runs be compared.
    std::vector<std::string> Headless(const fs::path& dataDir, int levels, bool online)
    {
        std::vector<std::string> arguments{
            "--headless", "--autoplay", "--levels",           std::to_string(levels), "--seed",
            "3",          "--content",  LONGSHOT_CONTENT_DIR, "--data-dir",           dataDir.string()};
        if (!online)
            arguments.push_back("--offline");
        return arguments;
    }

private:
    std::vector<fs::path> _dirs;
};

// The whole line has to match, and a loss must carry one of the three listed reasons. Money may
// have a fraction, while spent may not.
const std::regex
    LevelLine(R"(level +\d+  mission +\d+  \S+ +(win|lose (Killed|CitizenDead|SuitcaseEscaped)) +)"
              R"(\d+\.\d\d s  shots +\d+  head shots +\d+  money \d+(\.\d+)?  spent \d+)");
const std::regex SummaryLine(R"(summary: \d+ levels?, \d+ wins?, \d+ loss(es)?, \d+\.\d\d s of game time; )"
                             R"(\d+\.\d\d s real time)");

// The summary's real time is the one figure that may differ between runs.
std::string WithoutRealTime(const std::string& line)
{
    // Cuts at the last semicolon, which in a summary line stands between the game time and the
    // real time.
    return line.substr(0, line.rfind(';'));
}

TEST_F(HeadlessRunTest, PrintsALinePerLevelAndTheSameLinesEveryRun)
{
    // Each run gets an empty folder, since the second would otherwise start from the progress the
    // first one saved.
    const ProgramRun first = RunProgram(Headless(NewDataDir(), 2, false));
    const ProgramRun second = RunProgram(Headless(NewDataDir(), 2, false));

    ASSERT_EQ(first.exitCode, 0);
    // Two level lines and the summary. This is an ASSERT because the checks below index into the
    // lines.
    ASSERT_EQ(first.lines.size(), 3u);
    EXPECT_TRUE(std::regex_match(first.lines[0], LevelLine)) << first.lines[0];
    EXPECT_TRUE(std::regex_match(first.lines[1], LevelLine)) << first.lines[1];
    EXPECT_EQ(first.lines[0].rfind("level   1  mission   1  ", 0), 0u) << first.lines[0];
    EXPECT_EQ(first.lines[1].rfind("level   2  ", 0), 0u) << first.lines[1];
    EXPECT_TRUE(std::regex_match(first.lines[2], SummaryLine)) << first.lines[2];

    ASSERT_EQ(second.exitCode, 0);
    ASSERT_EQ(second.lines.size(), first.lines.size());
    EXPECT_EQ(second.lines[0], first.lines[0]);
    EXPECT_EQ(second.lines[1], first.lines[1]);
    EXPECT_EQ(WithoutRealTime(second.lines[2]), WithoutRealTime(first.lines[2]));
}

// Playing offline is as ordinary as playing online, and over several levels
// (scene reloads, interstitials between levels) neither start reports a fault.
TEST_F(HeadlessRunTest, AnOrdinaryStartOfflineOrOnlineReportsNoFault)
{
    for (const bool online : {false, true})
    {
        SCOPED_TRACE(online ? "online" : "offline");
        const ProgramRun run = RunProgram(Headless(NewDataDir(), 3, online));
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.lines.size(), 4u);
        // An empty log would also contain no problems, so the check after this one means something
        // only if messages were captured at all.
        EXPECT_FALSE(run.messages.empty()) << "the log is read";
        EXPECT_EQ(Problems(run), "");
    }
}

TEST_F(HeadlessRunTest, WithoutLevelsPlaysOne)
{
    std::vector<std::string> arguments = Headless(NewDataDir(), 1, false);
    // Removes elements 2 and 3, the option and its number, and leaves the rest of the list in
    // order.
    arguments.erase(arguments.begin() + 2, arguments.begin() + 4); // no --levels
    const ProgramRun run = RunProgram(arguments);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(run.lines[0], LevelLine)) << run.lines[0];
    EXPECT_EQ(run.lines[1].rfind("summary: 1 level, ", 0), 0u) << run.lines[1];
}

// A content copy where one hit kills the player and the only level is a
// street fight with enemies that shoot back.
void MakeDeadlyContent(const fs::path& content)
{
    // Works on a copy, so the content shared by the other tests is never changed. The helper below
    // loads one JSON file, lets the caller change it and writes it back.
    fs::copy(LONGSHOT_CONTENT_DIR, content, fs::copy_options::recursive);
    const auto edit = [&](const std::string& file, const auto& change)
    {
        nlohmann::json json;
        // The unnamed stream is closed at the end of this statement, so the file has been read in
        // full before the output stream further down truncates it.
        std::ifstream(content / file) >> json;
        change(json);
        std::ofstream(content / file) << json.dump(1);
    };
    edit("templates/player/Player.json",
         [](nlohmann::json& player)
         {
             for (auto& component : player["components"])
                 if (component["type"] == "EntityHealth")
                     component["fields"]["initialHealth"] = 1;
         });
    // With a single entry in the list, the run cannot meet any level but this one.
    edit("levels/LevelsData.json", [](nlohmann::json& list)
         { list["fields"]["levels"] = nlohmann::json::array({"levels/Level_8.json"}); });
}

TEST_F(HeadlessRunTest, ALostLevelIsRetriedAndCountsAsALevelPlayed)
{
    const fs::path content = NewDataDir() / "content";
    MakeDeadlyContent(content);
    std::vector<std::string> arguments = Headless(NewDataDir(), 2, false);
    // Element 7 is the value after --content in the list the fixture builds.
    arguments[7] = content.string();

    const ProgramRun run = RunProgram(arguments);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    // Both lines name mission 1 while the level count goes from 1 to 2: the loss keeps the player
    // on the mission but still uses up one of the two levels asked for.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(std::regex_match(run.lines[i], LevelLine)) << run.lines[i];
        EXPECT_NE(run.lines[i].find("mission   1  Level_8          lose Killed"), std::string::npos)
            << run.lines[i];
    }
    EXPECT_EQ(run.lines[0].rfind("level   1", 0), 0u);
    EXPECT_EQ(run.lines[1].rfind("level   2", 0), 0u);
    EXPECT_EQ(run.lines[2].rfind("summary: 2 levels, 0 wins, 2 losses, ", 0), 0u) << run.lines[2];
}

// Online, the toolkit reports every level to analytics and paces the
// interstitials asked for between levels: none before the second level is
// done, then none until its cooldown has passed. The headless clock moves with
// the fixed steps, so the short run below sees about 30 seconds in all.
TEST_F(HeadlessRunTest, OnlineRunReportsProgressionAndPacesInterstitials)
{
    const fs::path data = NewDataDir();
    ProgramRun run = RunProgram(Headless(data, 4, true));
    ASSERT_EQ(run.exitCode, 0);
    // The second key comes in level 4: its chest room has a line of its own.
    ASSERT_EQ(std::erase_if(run.lines, [](const std::string& line)
                            { return line.find("chest room (") != std::string::npos; }),
              1u);
    ASSERT_EQ(run.lines.size(), 5u);
    std::vector<bool> won;
    for (int i = 0; i < 4; ++i)
        won.push_back(run.lines[i].find(" win ") != std::string::npos);

    std::ifstream in(data / "analytics.jsonl");
    ASSERT_TRUE(in) << "no analytics file in " << data;
    std::vector<std::string> seen;
    int levelsDone = 0;
    // The file holds one JSON object per line. Events from other SDKs are skipped, and the rest
    // are boiled down to short strings in the order they were written, which is what gets compared
    // at the end.
    for (std::string line; std::getline(in, line);)
    {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event.value("sdk", "") != "GameAnalytics")
            continue;
        const std::string kind = event.value("event", "");
        if (kind == "progression")
        {
            const std::string status = event.value("status", "");
            const int number = event["fields"].value("level_number", 0);
            seen.push_back(status + " " + std::to_string(number));
            // Any status other than Start closes a level, so the counter tells after how many
            // finished levels an interstitial appeared.
            if (status != "Start")
                ++levelsDone;
        }
        else if (kind == "ad_impression" && event.value("format", "") == "INTER")
        {
            seen.push_back("inter after " + std::to_string(levelsDone));
        }
    }

    // Level numbers move on after a win and stay after a loss. Each level's
    // end asks for an interstitial (the next level's or the retry's); the
    // first one from level 2 on is shown, and the cooldown after it outlasts
    // these four short levels.
    std::vector<std::string> expected;
    // Rebuilds the expected sequence from the printed results, so the test holds whichever levels
    // were won. Four wins give Start 1, Complete 1, Start 2, Complete 2, inter after 2, Start 3
    // and so on. If the first level is lost, the number stays at 1, the second round is Start 1
    // again, and the interstitial comes after level 2 is first finished.
    int number = 1;
    bool interShown = false;
    for (int i = 0; i < 4; ++i)
    {
        expected.push_back("Start " + std::to_string(number));
        expected.push_back((won[i] ? "Complete " : "Fail ") + std::to_string(number));
        // Tests the number of the level just played, so it has to come before the number moves on.
        // The flag allows one interstitial for the whole run.
        if (!interShown && number >= 2)
        {
            expected.push_back("inter after " + std::to_string(i + 1));
            interShown = true;
        }
        number += won[i] ? 1 : 0;
    }
    EXPECT_EQ(seen, expected) << "run:\n"
                              << run.lines[0] << "\n"
                              << run.lines[1] << "\n"
                              << run.lines[2] << "\n"
                              << run.lines[3];
}

TEST_F(HeadlessRunTest, ASecondCopyOnTheSameDataFolderIsToldAndStops)
{
    const fs::path dir = NewDataDir();
    // The first copy: holds the folder's lock as a running game does.
    const int lock = ::open((dir / Engine::Storage::LockFileName).c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(lock, 0);
    // A flock lock belongs to the open file description, so a separate open of the same file in
    // the child conflicts with it even though the child also inherits this descriptor. LOCK_NB
    // makes a lock held elsewhere fail the test at once instead of hanging it.
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    const ProgramRun second = RunProgram(Headless(dir, 1, false));
    ::close(lock);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.lines.empty()) << "it played nothing";
    // The missing file shows that the second copy gives up before it opens any storage.
    EXPECT_FALSE(fs::exists(dir / "longshot.db")) << "and made no database";
}

TEST_F(HeadlessRunTest, TheRobotWithNoDisplayPlaysHeadlessAndHonoursLevels)
{
    std::vector<std::string> arguments = Headless(NewDataDir(), 1, false);
    // Drops only the first element. --autoplay and --levels stay, and they are what this start
    // without a window has to honour.
    arguments.erase(arguments.begin()); // no --headless
    // No display server to be found: the window cannot open.
    const char* display = std::getenv("DISPLAY");
    // Copied into a string, because the pointer from getenv may no longer be valid once the
    // environment is changed.
    const std::string saved = display ? display : "";
    ::unsetenv("DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    // The child inherits the environment as it is at the fork. It is put back right after the run
    // and before the checks, so an ASSERT that returns early cannot leave later tests without a
    // display.
    const ProgramRun run = RunProgram(arguments);
    ::unsetenv("SDL_VIDEODRIVER");
    if (display)
        ::setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(run.lines[0], LevelLine)) << run.lines[0];
}

// A signal in the middle of a long run ends it within moments, with the
// progress so far on disk.
TEST_F(HeadlessRunTest, SigtermEndsALongRunPromptlyWithProgressSaved)
{
    const fs::path dir = NewDataDir();
    // Inside the data folder, so the fixture removes it along with the rest.
    const fs::path output = dir / "out.txt";
    std::fflush(stdout);
    // Forks by hand because the shared helper blocks until the child ends, and here the parent
    // needs the process id to signal it midway.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        if (!std::freopen(output.c_str(), "w", stdout))
            ::_exit(90);
        // Output to a file is normally buffered in large blocks. Line buffering lets the parent
        // see each level line as soon as it is printed.
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        // Far more levels than can be played in the time allowed, so only the signal can end the
        // run.
        App::ParseResult parsed = App::ParseCommandLine(Headless(dir, 100000, false));
        int code = 0;
        {
            App::Program program(std::move(parsed.options));
            code = program.Run();
        }
        std::fflush(stdout);
        ::_exit(code);
    }
    // Wait for the first level to be finished, then ask it to stop.
    const auto levelsDone = [&]
    {
        // Opened afresh on every poll, and a file that does not exist yet simply counts as no
        // levels.
        std::ifstream in(output);
        int count = 0;
        for (std::string line; std::getline(in, line);)
            count += line.rfind("level ", 0) == 0 ? 1 : 0;
        return count;
    };
    // Two lines: the first level was won (seed 3) and the second played.
    for (int i = 0; i < 1800 && levelsDone() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_GE(levelsDone(), 2) << "two levels did not finish in three minutes";
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    int status = 0;
    pid_t ended = 0;
    // WNOHANG returns 0 while the child is still running, so this polls up to 100 times at 100 ms,
    // ten seconds in all, and stops as soon as the child is reaped.
    for (int i = 0; i < 100 && ended == 0; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ended = ::waitpid(child, &status, WNOHANG);
    }
    // A child that ignored the request is killed and reaped here, so it does not outlive the test
    // or go on writing to a folder about to be deleted.
    if (ended == 0)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "still running ten seconds after SIGTERM";
    }
    EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the game";
    // SIGTERM is 15, so the program has to return 143 of its own accord, the shell's convention
    // for a run stopped by that signal.
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    // Opened only after the child has ended, so the parent reads what really reached the disk.
    Engine::SaveStore stored(Engine::StorageDatabase::Open(dir));
    // The fallback is 1, so a value of 2 or more can come only from a stored entry.
    EXPECT_GE(stored.Load(StaticData::SaveKeys::LevelTextIndex, 1), 2) << "the won level is saved";
}

TEST_F(HeadlessRunTest, ValidateChecksTheToolkitFilesOfTheContentInUse)
{
    const fs::path content = NewDataDir() / "content";
    fs::copy(LONGSHOT_CONTENT_DIR, content, fs::copy_options::recursive);
    // The untouched copy has to pass first, which ties the failures below to the settings file
    // written in between.
    ProgramRun run = RunProgram({"validate", "--content", content.string()});
    EXPECT_EQ(run.exitCode, 0);

    // Replaces the whole settings file, and the unnamed stream closes it before the next child
    // starts. The JSON is well formed, but it names a key file that is not in the content.
    std::ofstream(content / "toolkit/SdkKeySettings.json")
        << R"({"_textKeys": "toolkit/gone.enc", "_rateUsSettings": {"IsRateUsEnabled": true}})";
    run = RunProgram({"validate", "--content", content.string()});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_GE(run.lines.size(), 2u);
    EXPECT_NE(run.lines[0].find("gone.enc"), std::string::npos) << run.lines[0];
    EXPECT_EQ(run.lines.back(), "1 content error");

    // Here the fault is one of type: a number where the earlier version had a boolean. The message
    // has to give the path of the settings file.
    std::ofstream(content / "toolkit/SdkKeySettings.json")
        << R"({"_rateUsSettings": {"IsRateUsEnabled": 1}})";
    run = RunProgram({"validate", "--content", content.string()});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_NE(run.lines[0].find((content / "toolkit/SdkKeySettings.json").string()), std::string::npos)
        << run.lines[0];
}

TEST(LevelRecorderTest, FormatsWinsAndLossesInColumns)
{
    struct Case
    {
        App::LevelRecord record;
        const char* line;
    };
    // The cases pin the column widths with short and long values, the loss reason after "lose",
    // and money without trailing zeros: 80.0 prints as 80 and 1225.3201 as 1225.32. A last field
    // that is not empty goes on an indented line of its own.
    const Case cases[] = {
        {{1, 1, "Level_1", true, "", 4.03f, 2, 2, 80.0f, 0.0f, ""},
         "level   1  mission   1  Level_1          win                      4.03 s  shots   2  head shots   "
         "2  "
         "money 80  spent 0"},
        {{12, 9, "Level_9", false, "SuitcaseEscaped", 125.5f, 14, 0, 1234.5f, 225.0f, ""},
         "level  12  mission   9  Level_9          lose SuitcaseEscaped   125.50 s  shots  14  head shots   "
         "0  "
         "money 1234.5  spent 225"},
        // Money summed in floats shows as the counter shows it.
        {{9, 9, "Level_9", true, "", 10.56f, 5, 3, 1225.3201f, 470.0f, ""},
         "level   9  mission   9  Level_9          win                     10.56 s  shots   5  head shots   "
         "3  money 1225.32  spent 470"},
        {{4, 4, "Level_4", true, "", 8.05f, 4, 4, 539.79f, 0.0f,
          "chest room (Weapon_Sniper_2): +138.79 money part 1/4"},
         "level   4  mission   4  Level_4          win                      8.05 s  shots   4  head shots   "
         "4  money 539.79  spent 0\n           chest room (Weapon_Sniper_2): +138.79 money part 1/4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(App::LevelRecorder::FormatLine(c.record), c.line);
}
} // namespace

namespace
{
TEST_F(HeadlessRunTest, ContentThatCheckedOutIsCheckedAgainOnlyOnceItChanged)
{
    const fs::path data = NewDataDir();
    const fs::path content = data / "content";
    fs::copy(LONGSHOT_CONTENT_DIR, content, fs::copy_options::recursive);
    // All three runs share these arguments and so the same data folder, where the first leaves its
    // note that the content was checked.
    const std::vector<std::string> arguments{"--headless",     "--frames",   "1",          "--content",
                                             content.string(), "--data-dir", data.string()};
    ASSERT_EQ(RunProgram(arguments).exitCode, 0);
    ASSERT_TRUE(fs::exists(data / "content-checked.txt"));
    ASSERT_EQ(RunProgram(arguments).exitCode, 0);

    // Same size, a moment later: still a changed tree.
    const fs::path level = content / "levels" / "Level_2.json";
    // Keeping the size means the file's length cannot give the change away. Nothing but opening
    // braces is not valid JSON, so a run that checks again has to fail.
    const auto size = fs::file_size(level);
    std::ofstream(level, std::ios::trunc) << std::string(size, '{');
    // Pushes the time a full second on, so it differs even where the file system keeps coarse
    // timestamps.
    fs::last_write_time(level, fs::last_write_time(level) + std::chrono::seconds(1));
    EXPECT_EQ(RunProgram(arguments).exitCode, 1);
}

TEST_F(HeadlessRunTest, StatsPrintFrameTimePercentilesDrawCallsAndTriangles)
{
    const fs::path data = NewDataDir();
    const ProgramRun run = RunProgram({"--headless", "--frames", "5", "--stats", "--content",
                                       LONGSHOT_CONTENT_DIR, "--data-dir", data.string()});
    ASSERT_EQ(run.exitCode, 0);
    // Besides guarding the indexing, this keeps n - 3 from wrapping around, as n is unsigned.
    ASSERT_GE(run.lines.size(), 3u);
    // Counted from the end, because the statistics are the last three lines whatever is printed
    // before them.
    const std::size_t n = run.lines.size();
    EXPECT_TRUE(std::regex_match(
        run.lines[n - 3],
        std::regex(R"(frames 5  frame ms: p50 [\d.]+  p90 [\d.]+  p99 [\d.]+  worst [\d.]+)")))
        << run.lines[n - 3];
    EXPECT_EQ(run.lines[n - 2].rfind("draw calls per frame: mean ", 0), 0u) << run.lines[n - 2];
    EXPECT_EQ(run.lines[n - 1].rfind("triangles per frame: mean ", 0), 0u) << run.lines[n - 1];
}
} // namespace
