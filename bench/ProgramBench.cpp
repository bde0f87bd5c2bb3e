// Whole-program figures: start-up to the first frame, the rendered frame of
// a level in play, and how much game time the headless robot plays per second
// of real time. Each run is a child
// process, as the toolkit and the SDK stand-ins are process-wide; the child
// times itself and reports through a pipe, so the fork is not counted.
#include "app/CommandLine.h"
#include "app/Program.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Seconds the child's Program::Run took, or a negative value on failure.
double TimedRun(const std::vector<std::string>& arguments, bool offscreenWindow = false,
                const fs::path& output = {})
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1.0;
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(pipeEnds[0]);
        // The program's own lines would bury the benchmark's.
        const int quiet = ::open("/dev/null", O_WRONLY);
        const int kept = output.empty() ? quiet : ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(kept, 1);
        ::dup2(quiet, 2);
        if (offscreenWindow)
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        App::ParseResult parsed = App::ParseCommandLine(arguments);
        double seconds = -1.0;
        if (parsed.run)
        {
            const auto begin = std::chrono::steady_clock::now();
            App::Program program(std::move(parsed.options));
            const int code = program.Run();
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            if (code != 0)
                seconds = -1.0;
        }
        std::fflush(stdout);
        (void)!::write(pipeEnds[1], &seconds, sizeof seconds);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    double seconds = -1.0;
    if (child < 0 || ::read(pipeEnds[0], &seconds, sizeof seconds) != sizeof seconds)
        seconds = -1.0;
    ::close(pipeEnds[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    return seconds;
}

fs::path DataDir(const char* name)
{
    const fs::path dir =
        fs::temp_directory_path() / ("longshot-bench-" + std::to_string(::getpid()) + "-" + name);
    fs::create_directories(dir);
    return dir;
}

std::vector<std::string> FirstFrame(const fs::path& data)
{
    return {"--headless", "--frames",           "1",          "--seed",     "1",
            "--content",  LONGSHOT_CONTENT_DIR, "--data-dir", data.string()};
}

void Measure(benchmark::State& state, const std::vector<std::string>& arguments, const fs::path& forget,
             bool offscreenWindow = false)
{
    for (auto _ : state)
    {
        if (!forget.empty())
            fs::remove(forget);
        const double seconds = TimedRun(arguments, offscreenWindow);
        if (seconds < 0.0)
        {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

// Headless, as the robot and the servers start: content checked at an earlier
// start and unchanged since.
void StartToFirstFrameHeadless(benchmark::State& state)
{
    const fs::path data = DataDir("warm");
    TimedRun(FirstFrame(data)); // checks the content once
    Measure(state, FirstFrame(data), {});
    fs::remove_all(data);
}
BENCHMARK(StartToFirstFrameHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The same start when the content tree changed since the last one (or on the
// first start): every file is checked before play, as every start used to do.
void StartToFirstFrameHeadlessContentChanged(benchmark::State& state)
{
    const fs::path data = DataDir("cold");
    Measure(state, FirstFrame(data), data / "content-checked.txt");
    fs::remove_all(data);
}
BENCHMARK(StartToFirstFrameHeadlessContentChanged)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The windowed start (window, GL context, renderer, font atlas, audio) on
// SDL's offscreen video driver, since the build machine has no display.
void StartToFirstFrameWindowed(benchmark::State& state)
{
    const fs::path data = DataDir("gl");
    std::vector<std::string> arguments = FirstFrame(data);
    arguments.erase(arguments.begin()); // no --headless
    TimedRun(arguments, true);
    Measure(state, arguments, {}, true);
    fs::remove_all(data);
}
BENCHMARK(StartToFirstFrameWindowed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The robot playing the first level on an offscreen 1280x720 context with the
// shipped renderer, as the window draws it; the figures are the program's own
// --stats over the run (level start included).
void RenderedLevelFrame(benchmark::State& state)
{
    const fs::path data = DataDir("render");
    const fs::path output = data / "stats.txt";
    const std::vector<std::string> arguments{
        "--headless", "--autoplay", "--offline", "--stats", "--screenshot", (data / "last.png").string(),
        "--at",       "6",          "--seed",    "1",       "--content",    LONGSHOT_CONTENT_DIR,
        "--data-dir", data.string()};
    double p50 = 0, p90 = 0, p99 = 0, worst = 0, drawCalls = 0, triangles = 0;
    long frames = 0;
    int mostDrawCalls = 0;
    for (auto _ : state)
    {
        const double seconds = TimedRun(arguments, false, output);
        std::FILE* file = std::fopen(output.c_str(), "r");
        bool read = false;
        if (file)
        {
            char line[512];
            while (std::fgets(line, sizeof line, file))
            {
                read |= std::sscanf(line, "frames %ld  frame ms: p50 %lf  p90 %lf  p99 %lf  worst %lf",
                                    &frames, &p50, &p90, &p99, &worst) == 5;
                std::sscanf(line, "draw calls per frame: mean %lf  most %d", &drawCalls, &mostDrawCalls);
                std::sscanf(line, "triangles per frame: mean %lf", &triangles);
            }
            std::fclose(file);
        }
        if (seconds < 0.0 || !read || frames == 0)
        {
            state.SkipWithError("the program failed or printed no --stats");
            return;
        }
        state.SetIterationTime(p50 / 1000.0);
    }
    state.counters["p90 ms"] = p90;
    state.counters["p99 ms"] = p99;
    state.counters["draw calls"] = drawCalls;
    state.counters["most draw calls"] = mostDrawCalls;
    state.counters["triangles"] = triangles;
    fs::remove_all(data);
}
BENCHMARK(RenderedLevelFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The robot playing the shipped levels headless, 60 game seconds a run.
void HeadlessRobotRun(benchmark::State& state)
{
    constexpr int Frames = 3600;
    const fs::path data = DataDir("robot");
    std::vector<std::string> arguments{"--headless",           "--autoplay", "--offline",  "--frames",
                                       std::to_string(Frames), "--seed",     "1",          "--content",
                                       LONGSHOT_CONTENT_DIR,   "--data-dir", data.string()};
    double realSeconds = 0.0;
    for (auto _ : state)
    {
        const double seconds = TimedRun(arguments);
        if (seconds < 0.0)
        {
            state.SkipWithError("the program failed");
            return;
        }
        realSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["game s per real s"] =
        static_cast<double>(state.iterations()) * Frames / 60.0 / realSeconds;
    fs::remove_all(data);
}
BENCHMARK(HeadlessRobotRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
