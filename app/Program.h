#pragma once

#include "app/CommandLine.h"

#include <filesystem>
#include <memory>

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
    // False when another running game holds the data folder.
    bool OpenPlayerData();
    bool BuildEngine();
    int RunWindowed();
    int RunHeadless();
    // Headless with the robot: plays the asked number of levels, one line each.
    int RunLevels();
    bool TakeScreenshot();
    void StepHeadless();

    Options _options;
    std::filesystem::path _contentDir;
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
};
} // namespace App
