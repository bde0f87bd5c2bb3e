#pragma once

#include "app/CommandLine.h"
#include "app/FrameStats.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Engine
{
class Engine;
class Window;
class GlRenderer;
class Input;
class ScriptedPointer;
class ContentDatabase;
} // namespace Engine

namespace Korrin::KorrinToolKit::Runtime
{
class EnginePreferences;
class ManualWallClock;
} // namespace Korrin::KorrinToolKit::Runtime

namespace App
{
class AutoplayRobot;

// The `longshot` program after its command line is read: checks content,
// builds the engine with its systems, opens a window (or none, or an
// offscreen one for screenshots), loads the first scene and runs frames.
class Program
{
public:
    explicit Program(Options options);
    ~Program();

    // The process exit code.
    int Run();

private:
    int Validate();
    bool CheckContentBeforePlay();
    // The data folder's record of the last content tree that checked out;
    // empty when there is no data folder yet.
    std::filesystem::path ContentCheckRecord() const;
    void RememberCheckedContent(const std::filesystem::path& directory);
    // False when another running game holds the data folder.
    bool OpenPlayerData();
    bool BuildEngine();
    int RunWindowed();
    int RunHeadless();
    // Headless with the robot: plays the asked number of levels, one line each.
    int RunLevels();
    bool TakeScreenshot();
    void StepHeadless();
    // Steps the engine once, timing the frame for --stats and the F3 overlay.
    void StepTimed(float delta);
    void RefreshOverlay();

    Options _options;
    std::filesystem::path _contentDir;
    std::string _contentFingerprint; // checked out this start, not yet remembered
    std::unique_ptr<Engine::Window> _window;
    std::unique_ptr<Engine::Engine> _engine;
    std::shared_ptr<Engine::ContentDatabase> _content;
    Engine::GlRenderer* _renderer = nullptr;
    Engine::Input* _input = nullptr;
    std::unique_ptr<Engine::ScriptedPointer> _robotPointer;
    AutoplayRobot* _robot = nullptr;
    std::unique_ptr<Korrin::KorrinToolKit::Runtime::EnginePreferences> _preferences;
    // Headless runs give the toolkit a clock that moves with the fixed steps,
    // so its ad pacing sees the same seconds every run.
    std::unique_ptr<Korrin::KorrinToolKit::Runtime::ManualWallClock> _headlessClock;
    FrameStats _stats;         // the whole run
    FrameStats _recentStats;   // since the overlay last changed
    bool _showOverlay = false; // F3
};
} // namespace App
