#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "game/bots/BotType.h"

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace App
{
class AutoplayRobot;
}
namespace Bots
{
class BotBase;
class BotsHolder;
} // namespace Bots
namespace Controls
{
class GameControl;
class LevelHandler;
class ScopeController;
} // namespace Controls
namespace Module::Ui
{
class AnimatedScreen;
}

namespace Scenario
{
// The bot instances a level template places, read from its file, so that a
// scenario picks its level by what it holds rather than by its number.
struct LevelBots
{
    std::string path; // under content/, as the level list names it
    int index = 0;    // in the level list
    int enemies = 0;  // plain and key-carrying enemies
    int bosses = 0;
    int carriers = 0; // suitcase carriers
    int citizens = 0;
    std::string weapon = "Sniper"; // the category the player fights with

    int Shooters() const { return enemies + bosses; }
    int Total() const { return enemies + bosses + carriers + citizens; }
};

// A scratch copy of the content folder, removed afterwards, for levels that
// the shipped list does not (yet) hold.
class ContentCopy
{
public:
    ContentCopy();
    ~ContentCopy();
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    const std::filesystem::path& Dir() const { return _dir; }
    // Writes levels/<name>.json and makes it the only entry of the level list.
    void UseOnlyLevel(const std::string& name, const std::string& json);

private:
    std::filesystem::path _root;
    std::filesystem::path _dir;
};
} // namespace Scenario

// The game as the program runs it on its own content: the startup scene
// (offline, so the toolkit stays uninitialised) hands over to "Main", with an
// in-memory progress store, no window, silent audio, a portrait screen of
// 1080 x 1920 pixels and fixed 1/60 s frames. Play goes through a scripted
// finger only; the helpers below aim by looking at the camera, never by
// calling the game.
class ContentGame : public ::testing::Test
{
protected:
    static constexpr float FrameTime = 1.0f / 60.0f;
    static constexpr glm::vec2 ScreenSize{1080.0f, 1920.0f};
    // A spot of the play area clear of the HUD's controls and edge areas.
    static constexpr glm::vec2 PlayArea{540.0f, 1000.0f};

    ContentGame();
    ~ContentGame() override;

    // --- Choosing the level -------------------------------------------------
    // The levels of the content's level list with their bots.
    std::vector<Scenario::LevelBots> Levels() const;
    // The list index of the level that `fits` with the lowest `rank` (the
    // first of equals). When none fits, the game plays a copy of the content
    // whose only level is `fallbackJson` (named `fallbackName`): index 0.
    int ChooseLevel(const std::function<bool(const Scenario::LevelBots&)>& fits,
                    const std::function<int(const Scenario::LevelBots&)>& rank,
                    const std::string& fallbackName, const std::string& fallbackJson);
    // Saves the level indices before the game starts, as an earlier run would
    // have: the template index in the level list and the level number shown.
    void StartAt(int templateIndex, int levelNumber = 1);

    // --- Running ------------------------------------------------------------
    // Loads the startup scene and runs until "Main" shows its in-game screen.
    void Boot();
    void Frames(int count);
    void Seconds(float seconds);
    // Runs frames until `done` holds or `seconds` of real time have passed.
    bool RunUntil(const std::function<bool()>& done, float seconds);

    // --- Playing through the finger ----------------------------------------
    // A tap on the play area and the moment the level needs to start.
    void StartGesture();
    // Turns the view with plain drags on the play area until the centre ray
    // is within `toleranceDegrees` of `point` (read again every frame, so it
    // may move). False when it cannot get there in `seconds`.
    bool AimAt(const std::function<glm::vec3()>& point, float toleranceDegrees, float seconds = 20.0f);
    // Aims, presses the scope control, holds it past the zoom while keeping
    // the aim, and releases: one shot, or with a rifle (which fires by itself
    // while focused) `rounds` rounds. Returns whether the aim was on the
    // point when the scope was focused. Waits until the scope has closed.
    bool ShootAt(const std::function<glm::vec3()>& point, int rounds = 1);
    // Shoots at the bot's head until it is dead; false if it survives
    // `maxShots` shots.
    bool ShootDead(Bots::BotBase& bot, int maxShots = 8);
    // Taps the named button (found by object name anywhere in the screen) of
    // a screen that is shown.
    bool TapButton(const std::string& screenKey, const std::string& buttonName);

    // --- Reading the game ---------------------------------------------------
    // The running engine, for what the program adds around the game (the
    // advertisement overlay).
    Engine::Engine& World() const { return *_engine; }
    Controls::GameControl& Game() const;
    Controls::LevelHandler& Handler() const;
    Bots::BotsHolder& Registry() const;
    float Money() const;
    bool Shows(const std::string& screenKey) const;
    Module::Ui::AnimatedScreen* Screen(const std::string& screenKey) const;
    // The texts of the shown screen's active text widgets, one a line.
    std::string TextsOf(const std::string& screenKey) const;
    // The name of the level template spawned in this load.
    std::string LevelName() const;
    std::vector<Bots::BotBase*> BotsOf(BotType type) const;
    bool IsDead(const Bots::BotBase& bot) const;
    static glm::vec3 HeadOf(const Bots::BotBase& bot);
    // Angle in degrees between the main camera's centre ray and `point`.
    float AimError(glm::vec3 point) const;
    float PlayerHealth() const;
    // Every warning and error logged so far, one a line.
    std::string Problems() const;
    // The save store's integer under `key`.
    int Saved(const char* key, int fallback = -1) const;

    Engine::LogCapture logs;
    Engine::ScriptedPointer pointer;
    std::filesystem::path contentDir;
    // Set before Boot: the autoplay robot plays on its own through the
    // finger, so a test that sets it leaves the finger helpers alone.
    bool robotPlays = false;
    App::AutoplayRobot* robot = nullptr;

private:
    struct Angles
    {
        float yaw = 0.0f;
        float elevation = 0.0f;
    };
    Angles ErrorTo(glm::vec3 point) const;
    float DegreesPerPixel(bool scopeOn) const;
    glm::vec2 ScopeButtonCentre() const;
    // One frame with the finger moved by `step` (held down).
    void DragStep(glm::vec2 step);
    void MoveFingerTo(glm::vec2 at);
    bool WaitUntilSettled(float seconds);
    static void ResetProcessState();

    std::unique_ptr<Engine::Engine> _engine;
    Engine::Input* _input = nullptr;
    std::unique_ptr<Scenario::ContentCopy> _copy;
    glm::vec2 _finger = PlayArea;
    bool _fingerDown = false;
};
