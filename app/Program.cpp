/*
 * Runs the whole program: registers types, then validates content, writes a balance report or
 * plays the game. Playing means checking content, opening a window if one is needed, opening the
 * player's data, building the engine and its first scene, and entering a windowed or headless
 * loop. Both loops advance the engine through StepTimed, which also gathers frame statistics. The
 * options given at the start steer each of these choices, and the destructor undoes the set-up in
 * a fixed order. Run returns the process exit code.
 */
#include "app/Program.h"

#include "app/AutoplayRobot.h"
#include "app/BalanceReport.h"
#include "app/LevelRecorder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentFingerprint.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/ContentValidator.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/input/SdlInputTranslator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/StopRequest.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/toolkit/core/EnginePreferences.h"
#include "game/toolkit/core/ManualWallClock.h"
#include "game/toolkit/core/ToolkitPreferences.h"
#include "game/toolkit/core/WallClock.h"
#include "game/toolkit/settings/SDKSettings.h"
#include "sdk/AdMediation.h"
#include "sdk/AdOverlayPresenter.h"
#include "sdk/Environment.h"
#include "sdk/MainThreadQueueSystem.h"
#include "sdk/Reachability.h"

#include <SDL2/SDL.h>
#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include <fstream>
#include <system_error>
#include <thread>

#ifndef LONGSHOT_DEFAULT_CONTENT_DIR
#define LONGSHOT_DEFAULT_CONTENT_DIR "content"
#endif

namespace App
{
namespace
{
// Headless game time moves by this fixed step and not by the real clock, so a run goes as fast as
// the machine allows.
constexpr float HeadlessStep = 1.0f / 60.0f;
// A level the robot has not finished in this much game time never will be.
constexpr float MaxLevelSeconds = 600.0f;

// Where a start remembers the content tree that last checked out whole.
constexpr const char* ContentCheckFile = "content-checked.txt";

// A rebuilt program may check content differently, so its own file counts
// as part of what was checked.
std::string ProgramIdentity()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const auto size = std::filesystem::file_size(self, error);
    const auto changed = std::filesystem::last_write_time(self, error);
    if (error)
        return {};
    // Path, size and change time go into one text; if one of them differs, the stored record no
    // longer matches and the content is checked again.
    return fmt::format("{} {} {}", self.string(), size, changed.time_since_epoch().count());
}

std::string ReadFirstLine(const std::filesystem::path& file)
{
    // A missing or unreadable file gives an empty line. The caller insists on a non-empty
    // fingerprint, so that cannot pass as a match.
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The levels a robot run has finished, one line printed for each.
struct LevelTally
{
    int played = 0;
    int wins = 0;
    float gameSeconds = 0.0f;
    int untilLevel = 0;   // stop once the level with this number is won; 0 = never
    bool reached = false; // it was

    void Take(LevelRecorder& recorder, int levels)
    {
        LevelRecord record;
        // The limits are tested before TakeFinished, because taking a record removes it. Records
        // past the limit stay in the recorder.
        while (played < levels && !reached && recorder.TakeFinished(record))
        {
            std::printf("%s\n", LevelRecorder::FormatLine(record).c_str());
            // Flushed line by line, so progress shows at once even when the output goes to a pipe
            // or a file.
            std::fflush(stdout);
            ++played;
            wins += record.won ? 1 : 0;
            gameSeconds += record.seconds;
            // A lost level does not count, whatever its number. With untilLevel 5, losing mission
            // 5 plays on, and winning mission 5 or a later one stops.
            reached = record.won && untilLevel > 0 && record.missionNumber >= untilLevel;
        }
    }
    bool Done(int levels) const { return played >= levels || reached; }
};

int StoppedBySignal()
{
    // The run loops ask for the stop between frames and return this code, so the program leaves by
    // its normal way out and the destructor still runs.
    std::fprintf(stderr, "longshot: stopped by signal %d; progress is saved\n",
                 Engine::StopRequest::Signal());
    return Engine::StopRequest::ExitCode();
}

std::uint32_t SeedFrom(const Options& o)
{
    // Testing the optional and not its value lets a seed of 0 count as given.
    if (o.seed)
        return *o.seed;
    // The cast keeps the low 32 bits of the tick count, which are the ones that change from start
    // to start.
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
} // namespace

Program::Program(Options options) : _options(std::move(options))
{
    _contentDir = _options.contentDir.empty() ? std::filesystem::path(LONGSHOT_DEFAULT_CONTENT_DIR)
                                              : std::filesystem::path(_options.contentDir);
}

Program::~Program()
{
    // The scene goes before the renderer's GL context and the window.
    _engine.reset();
    // The toolkit holds a plain pointer to _preferences. It is taken back here because the members
    // are destroyed after this body ends.
    Korrin::KorrinToolKit::Runtime::ToolkitPreferences::Use(nullptr);
    // The same goes for the clock, which was handed over in headless runs alone.
    if (_headlessClock)
        Korrin::KorrinToolKit::Runtime::WallClock::Use(nullptr);
    _window.reset();
    // Asking with 0 returns the set of subsystems in use, so a run that never touched SDL does not
    // shut it down.
    if (SDL_WasInit(0))
        SDL_Quit();
}

int Program::Run()
{
    // Registration comes first because the content validation below looks types up in this
    // registry.
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
    RegisterGameTypes(Engine::TypeRegistry::Global());
    // The toolkit reads its settings and key file from the content in use.
    Korrin::KorrinToolKit::Runtime::SDKSettings::UseContentFolder(_contentDir);
    // These two modes return before the signal handling, the window and the player's data are set
    // up. Validation wins if both are set.
    if (_options.validate)
        return Validate();
    if (_options.report)
        return RunBalanceReport(_options, _contentDir);
    Engine::StopRequest::Install();
    if (!CheckContentBeforePlay())
        return 1;

    // A screenshot needs an OpenGL context even without a visible window, so --headless with
    // --screenshot opens an offscreen one, while plain --headless opens none.
    const bool wantsWindow = !_options.headless || !_options.screenshot.empty();
    if (wantsWindow)
    {
        Engine::Window::Settings settings;
        settings.offscreen = _options.headless;
        _window = Engine::Window::Create(settings);
        // Falling back suits a robot run with no screenshot. Changing the option here, before
        // BuildEngine, also gives that run the silent audio backend and the manual clock.
        if (!_window && !_options.headless && _options.autoplay && _options.screenshot.empty())
        {
            // The robot needs no one to watch it.
            std::fprintf(stderr, "longshot: no window could be opened (no display?); playing headless\n");
            _options.headless = true;
        }
        else if (!_window && !_options.headless)
        {
            std::fprintf(stderr, "longshot: no window could be opened; try --headless\n");
            return 1;
        }
        else if (!_window)
        {
            std::fprintf(stderr, "longshot: no offscreen OpenGL context, so no screenshot can be taken\n");
            return 1;
        }
    }
    if (!BuildEngine())
        return 1;
    // An offscreen window exists but shows nothing, so having a window is not enough to choose the
    // windowed loop.
    const int code = _window && !_options.headless ? RunWindowed() : RunHeadless();
    // Printed whatever the loop returned, so a run stopped by a signal still reports its frames. A
    // failed start has returned before this.
    if (_options.stats)
        std::printf("%s", _stats.Format().c_str());
    return code;
}

int Program::Validate()
{
    const Engine::ContentErrors errors =
        Engine::ValidateContent(_contentDir, Engine::TypeRegistry::Global(), GameContentChecks());
    for (const auto& e : errors)
        std::printf("%s\n", e.ToString().c_str());
    // The toolkit's settings and the key file they name are content the
    // engine knows nothing of.
    const std::string toolkit = Korrin::KorrinToolKit::Runtime::SDKSettings::Validate(_contentDir);
    if (!toolkit.empty())
        std::printf("%s\n", toolkit.c_str());
    // The toolkit reports one text, counted as one error: 3 engine errors and a toolkit message
    // make 4.
    const std::size_t count = errors.size() + (toolkit.empty() ? 0 : 1);
    if (count == 0)
    {
        std::printf("content in %s is valid\n", _contentDir.string().c_str());
        return 0;
    }
    std::printf("%zu content error%s\n", count, count == 1 ? "" : "s");
    return 1;
}

bool Program::CheckContentBeforePlay()
{
    // Checking every content file is a third of start-up. A tree that checked
    // out before and has not changed since (same files, sizes and change
    // times) is not checked again; `longshot validate` and the content tests
    // always check everything.
    const std::filesystem::path record = ContentCheckRecord();
    // Kept in a member because the data folder may not exist yet. The outcome is written later by
    // RememberCheckedContent, once the folder is prepared.
    _contentFingerprint = Engine::ContentFingerprint::Of(_contentDir);
    // An empty fingerprint has to stay empty, as both the comparison and the saving treat that as
    // nothing to go by. Adding the program's identity would hide it.
    if (!_contentFingerprint.empty())
        _contentFingerprint += " | " + ProgramIdentity();
    // A match stands in for the full check, so the record must hold nothing but content that
    // passed.
    if (!record.empty() && !_contentFingerprint.empty() && ReadFirstLine(record) == _contentFingerprint)
    {
        _contentFingerprint.clear(); // nothing new to remember
        return true;
    }
    const Engine::ContentErrors errors =
        Engine::ValidateContent(_contentDir, Engine::TypeRegistry::Global(), GameContentChecks());
    // The fingerprint is left set here, which is what tells RememberCheckedContent to store it.
    if (errors.empty())
        return true;
    // Cleared so that failed content is not recorded as good.
    _contentFingerprint.clear();
    for (const auto& e : errors)
        std::fprintf(stderr, "%s\n", e.ToString().c_str());
    std::fprintf(stderr, "longshot: %zu content error%s in %s; not starting\n", errors.size(),
                 errors.size() == 1 ? "" : "s", _contentDir.string().c_str());
    return false;
}

std::filesystem::path Program::ContentCheckRecord() const
{
    // Only a folder that is already there: a first start checks everything anyway.
    const std::filesystem::path directory = Engine::DataDirectory::Resolve(_options.dataDir);
    std::error_code error;
    // The error code keeps an unreadable path from throwing; it counts as no directory. The caller
    // takes the empty path as no record and checks the content in full.
    if (directory.empty() || !std::filesystem::is_directory(directory, error))
        return {};
    return directory / ContentCheckFile;
}

void Program::RememberCheckedContent(const std::filesystem::path& directory)
{
    // Empty when the record already matched or there was no fingerprint to take.
    if (_contentFingerprint.empty())
        return;
    // Written aside and renamed, so a kill leaves the old record or the new one.
    const std::filesystem::path record = directory / ContentCheckFile;
    const std::filesystem::path partial = directory / (std::string(ContentCheckFile) + ".partial");
    {
        // The block closes the stream, which flushes it, before the file is renamed below. A
        // failed write returns early and leaves the old record in place.
        std::ofstream out(partial, std::ios::trunc);
        out << _contentFingerprint << '\n';
        if (!out)
            return;
    }
    // A failed rename is not reported. The next start then finds no matching record and checks the
    // content again.
    std::error_code error;
    std::filesystem::rename(partial, record, error);
    _contentFingerprint.clear();
}

bool Program::OpenPlayerData()
{
    // Progress, the toolkit's two preferences and the analytics files all
    // live in the data directory; without one the game still plays, in memory.
    const auto directory = Engine::DataDirectory::Prepare(_options.dataDir);
    // An empty path stands for no directory. The result tells whether this process may use the
    // folder, not whether there is one.
    const bool owned = Engine::Storage::Open(directory ? *directory : std::filesystem::path());
    if (!Engine::Storage::Notice().empty())
        std::fprintf(stderr, "longshot: %s\n", Engine::Storage::Notice().c_str());
    // Two games on one folder would each overwrite the other's progress.
    if (!owned)
        return false;
    // Reached after the ownership test above, so a second game on the same folder does not write
    // the record.
    if (directory)
    {
        Sdk::Environment::SetDataDirectory(*directory);
        RememberCheckedContent(*directory);
    }
    // Held by a member because the toolkit is given a plain pointer, which has to stay good until
    // the destructor takes it back.
    _preferences =
        std::make_unique<Korrin::KorrinToolKit::Runtime::EnginePreferences>(Engine::Storage::Preferences());
    Korrin::KorrinToolKit::Runtime::ToolkitPreferences::Use(_preferences.get());
    Sdk::Reachability::SetOffline(_options.offline);
    if (_options.headless)
    {
        // Replaces the real clock so that waits measured in wall time pass with game time.
        // StepHeadless moves it forward by one step per frame.
        _headlessClock = std::make_unique<Korrin::KorrinToolKit::Runtime::ManualWallClock>();
        Korrin::KorrinToolKit::Runtime::WallClock::Use(_headlessClock.get());
        Sdk::AdMediation::Config ads;
        ads.headless = true;
        // With no --seed the ads use 1, while SeedFrom gives the engine a seed from the clock. A
        // repeatable run therefore needs --seed.
        ads.seed = _options.seed.value_or(1);
        Sdk::AdMediation::Configure(ads);
    }
    return true;
}

bool Program::BuildEngine()
{
    // Comes before the engine is made, so preferences, offline mode and the headless clock are in
    // place when the systems and the first scene are built.
    if (!OpenPlayerData())
        return false;
    _engine = std::make_unique<Engine::Engine>(SeedFrom(_options));
    Engine::Engine& engine = *_engine;
    engine.AddSystem<Sdk::MainThreadQueueSystem>(Engine::FramePhase::Input);
    // The robot decides before the Input system polls its finger, so what it
    // queues plays in the same frame.
    if (_options.autoplay)
    {
        // Made before the robot, which gets a reference to it, and held by a member so both the
        // robot and the Input system can use the same pointer.
        _robotPointer = std::make_unique<Engine::ScriptedPointer>();
        _robot = &engine.AddSystem<AutoplayRobot>(Engine::FramePhase::Input, *_robotPointer);
        if (_options.humanLike)
            _robot->SetImperfection(BalanceReport::HumanImperfection());
    }
    _input = &engine.AddSystem<Engine::Input>(Engine::FramePhase::Input);
    // With a robot, the Input system reads its pointer from the script. Without one it keeps its
    // own source.
    if (_robotPointer)
        _input->SetSource(_robotPointer.get());
    Engine::UiSystem::Of(engine);
    Engine::PhysicsWorld::Of(engine);
    Engine::RenderWorld::Of(engine);
    // Follows the headless option, not the window: an offscreen screenshot run makes no sound
    // either.
    auto backend = _options.headless ? Engine::AudioBackend::CreateNull() : Engine::AudioBackend::CreateSdl();
    engine.AddSystem<Engine::AudioSystem>(Engine::FramePhase::Render, std::move(backend)).LoadBuiltInClips();
    // Without a window _renderer stays null, which the statistics and the screenshot code test
    // for.
    if (_window)
    {
        _renderer = &engine.AddSystem<Engine::GlRenderer>(Engine::FramePhase::Render, _window.get());
        if (!_renderer->IsReady())
        {
            std::fprintf(stderr, "longshot: the renderer could not start (see the log above)\n");
            return false;
        }
        // An offscreen frame is rendered but not shown.
        _renderer->present = !_options.headless;
        if (!_options.headless)
            Sdk::AdOverlayPresenter::Create(engine);
    }
    _content = std::make_shared<Engine::ContentDatabase>(_contentDir);
    engine.Scenes().SetSource(std::make_unique<Engine::ContentSceneSource>(_content));
    // Checked first, because asking for scene 0 below needs the list to have one.
    if (engine.Scenes().SceneCountInBuild() == 0)
    {
        std::fprintf(stderr, "longshot: %s/build.json lists no scenes\n", _contentDir.string().c_str());
        return false;
    }
    const std::string first = engine.Scenes().SceneNameAt(0);
    if (!engine.Scenes().LoadScene(first))
    {
        std::fprintf(stderr, "longshot: the scene '%s' could not be built\n", first.c_str());
        return false;
    }
    return true;
}

int Program::RunWindowed()
{
    Engine::SdlInputTranslator translator;
    using Clock = std::chrono::steady_clock;
    // Taken just before the loop, so the first delta is close to zero and does not include the
    // loading time.
    auto last = Clock::now();
    int frames = 0;
    // A robot in a window plays the levels asked for, then the window closes.
    LevelRecorder recorder;
    LevelTally tally;
    // Without --levels a windowed robot plays on with no level limit.
    const bool countLevels = _robot && _options.levels > 0;
    for (bool running = true; running;)
    {
        if (Engine::StopRequest::Requested())
            return StoppedBySignal();
        const glm::ivec2 size = _window->DrawableSize();
        SDL_Event e;
        while (SDL_PollEvent(&e))
        {
            // The loop ends at its next test; the rest of this pass, including one more engine
            // step, still runs.
            if (e.type == SDL_QUIT)
                running = false;
            Engine::InputEvent input;
            // Events the translator has no use for stop here. Window size is passed along because
            // it needs the drawable's pixels, not those of the event.
            if (!translator.Translate(e, size.x, size.y, input))
                continue;
            if (input.kind == Engine::InputEvent::Kind::KeyDown && input.key == Engine::KeyCode::F11)
                _window->ToggleFullscreen();
            if (input.kind == Engine::InputEvent::Kind::KeyDown && input.key == Engine::KeyCode::F3)
            {
                _showOverlay = !_showOverlay;
                // Starts the figures afresh, so the overlay does not open with frames from before
                // it was shown, and closing it wipes the text at once.
                _recentStats.Clear();
                _renderer->overlay.clear();
            }
            // The frame count goes into the name, for example longshot-120.png, so shots taken at
            // different frames of a run do not overwrite each other.
            if (input.kind == Engine::InputEvent::Kind::KeyDown && input.key == Engine::KeyCode::F12)
                _renderer->SaveScreenshot("longshot-" + std::to_string(frames) + ".png");
            // The robot plays on its own; a person's pointer stays out of its way.
            if (!_robotPointer || input.kind == Engine::InputEvent::Kind::KeyDown ||
                input.kind == Engine::InputEvent::Kind::KeyUp)
                _input->Push(input);
        }
        const auto now = Clock::now();
        // Real time since the last pass, including the sleep at its end, so the game keeps pace
        // with the clock at any frame rate.
        const float delta = std::chrono::duration<float>(now - last).count();
        last = now;
        StepTimed(delta);
        if (_showOverlay)
            RefreshOverlay();
        ++frames;
        if (_options.frames > 0 && frames >= _options.frames)
            break;
        if (countLevels)
        {
            // Runs after the step, so the recorder sees the state this frame left behind, and Take
            // can print a level in the frame that completes it.
            recorder.Observe(*_engine);
            tally.Take(recorder, _options.levels);
            if (tally.played >= _options.levels)
                break;
        }
        // Hold 60 frames per second when the driver does not wait for vsync.
        const auto frameEnd = now + std::chrono::microseconds(16667);
        // Counted from the start of the step: after 5 ms of work about 11.7 ms are slept. A frame
        // that took longer goes on without a wait.
        if (Clock::now() < frameEnd)
            std::this_thread::sleep_until(frameEnd);
    }
    return 0;
}

int Program::RunHeadless()
{
    // A frame limit or a screenshot takes a robot run out of level counting and into the loop
    // below, which ends by frames or game time.
    if (_robot && _options.screenshot.empty() && _options.frames == 0)
        return RunLevels();
    const bool screenshot = !_options.screenshot.empty();
    int frames = 0;
    const auto started = std::chrono::steady_clock::now();
    while (true)
    {
        if (Engine::StopRequest::Requested())
            return StoppedBySignal();
        StepHeadless();
        ++frames;
        // The small margin covers rounding: many steps of 1/60 added up as floats can land just
        // under the time asked for. A step comes before this test, so "--at 0" captures the first
        // frame. It also comes before the frame limit, so a shot due in the last frame is still
        // taken.
        if (screenshot && _engine->time.time + 1e-4f >= _options.screenshotAt)
            return TakeScreenshot() ? 0 : 1;
        if (_options.frames > 0 && frames >= _options.frames)
            break;
        // With no robot player yet to finish levels, a headless run stops
        // after one second of game time.
        if (_options.frames == 0 && !screenshot && frames >= 60)
            break;
    }
    const float seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
    std::printf("headless: %d frames (%.1f s of game time) in %.2f s, scene '%s'\n", frames,
                _engine->time.time, seconds, _engine->Scenes().GetActiveSceneName().c_str());
    return 0;
}

int Program::RunLevels()
{
    // Zero means the option was not given, and one level is played.
    const int levels = _options.levels > 0 ? _options.levels : 1;
    const auto started = std::chrono::steady_clock::now();
    LevelRecorder recorder;
    LevelTally tally;
    tally.untilLevel = _options.untilLevel;
    // Each pass steps, observes and then takes. A level is complete once the next one is built, so
    // the run goes a little past the last result before it ends.
    while (!tally.Done(levels))
    {
        if (Engine::StopRequest::Requested())
            return StoppedBySignal();
        StepHeadless();
        recorder.Observe(*_engine);
        tally.Take(recorder, levels);
        // Counts from the build of the level until the next one is up, so a robot stuck in the
        // screens after a result is caught as well.
        if (recorder.SecondsInLevel(*_engine) > MaxLevelSeconds)
        {
            LevelRecord stuck = recorder.Current();
            std::printf("level %3d  mission %3d  %s: no result after %.0f s of game time; stopping\n",
                        stuck.number, stuck.missionNumber, stuck.level.c_str(), MaxLevelSeconds);
            std::fflush(stdout);
            // The unfinished level is printed but not tallied, and this way out skips the summary.
            return 1;
        }
    }
    const float seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
    const int played = tally.played;
    const int wins = tally.wins;
    // Losses are what remains after the wins: 5 played with 3 wins prints "5 levels, 3 wins, 2
    // losses".
    std::printf("summary: %d level%s, %d win%s, %d loss%s, %.2f s of game time; %.2f s real time\n", played,
                played == 1 ? "" : "s", wins, wins == 1 ? "" : "s", played - wins,
                played - wins == 1 ? "" : "es", tally.gameSeconds, seconds);
    return 0;
}

void Program::StepHeadless()
{
    // Moved before the engine steps, so code run in this frame already sees the new wall time.
    if (_headlessClock)
        _headlessClock->Advance(HeadlessStep);
    StepTimed(HeadlessStep);
}

void Program::StepTimed(float delta)
{
    // The clock is not read when nobody will look at the figures.
    if (!_options.stats && !_showOverlay)
    {
        _engine->Step(delta);
        return;
    }
    const auto begin = std::chrono::steady_clock::now();
    _engine->Step(delta);
    // Covers the engine step alone. Event handling and the sleep that holds the frame rate are
    // outside it, so these times show the work done and not the pace on screen.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const int drawCalls = _renderer ? _renderer->DrawCalls() : 0;
    const long long triangles = _renderer ? _renderer->Triangles() : 0;
    _stats.AddFrame(seconds, drawCalls, triangles);
    // _stats keeps the whole run for the printed summary; _recentStats is emptied at each overlay
    // refresh.
    _recentStats.AddFrame(seconds, drawCalls, triangles);
}

void Program::RefreshOverlay()
{
    // A few times a second: figures that change every frame cannot be read.
    constexpr int FramesPerRefresh = 20;
    // At 60 frames per second, 20 frames make three refreshes a second. Until then the old text
    // stays up.
    if (!_renderer || _recentStats.Frames() < FramesPerRefresh)
        return;
    _renderer->overlay = fmt::format("frame ms  p50 {:.2f}  p90 {:.2f}  p99 {:.2f}  worst {:.2f}\n"
                                     "draw calls {}  triangles {}",
                                     _recentStats.PercentileMs(0.5), _recentStats.PercentileMs(0.9),
                                     _recentStats.PercentileMs(0.99), _recentStats.WorstMs(),
                                     _recentStats.MostDrawCalls(), _recentStats.MostTriangles());
    // Each text covers the 20 frames since the one before, so a single slow frame drops out at the
    // next refresh.
    _recentStats.Clear();
}

bool Program::TakeScreenshot()
{
    // With no renderer the false becomes exit code 1 in RunHeadless.
    if (!_renderer)
        return false;
    return _renderer->SaveScreenshot(_options.screenshot);
}
} // namespace App
