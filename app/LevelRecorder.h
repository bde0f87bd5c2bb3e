#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <deque>
#include <string>

namespace Engine
{
class Engine;
}

namespace Controls
{
class GameControl;
}

namespace App
{
// How one played level went, as the headless runner prints it.
struct LevelRecord
{
    int number = 0;        // levels played in this run, this one included
    int missionNumber = 0; // the level number the player sees
    std::string level;     // the level template's name
    bool won = false;
    std::string cause;    // why it was lost; empty for a win
    float seconds = 0.0f; // game time from the start of play to the result
    int shots = 0;
    int headShots = 0;
    float money = 0.0f; // after the level's reward was paid
    float spent = 0.0f; // on upgrades between this level and the next
    // What the chest room after the level gave, in the order it came; empty
    // when there was none.
    std::string chests;
};

// Watches the game from outside, frame by frame, and writes down each level:
// which template, when play started, the result and its cause, the shots and
// head shots, and the money once the screens after it have paid out. A level
// is complete when the next level (or the retry) has been built, since the
// reward is paid on leaving the win screen.
class LevelRecorder
{
public:
    // Call after every frame.
    void Observe(Engine::Engine& engine);
    // The oldest complete level not yet taken, if any.
    bool TakeFinished(LevelRecord& out);

    // Game seconds since the current level was built; for spotting a level
    // that never ends.
    float SecondsInLevel(const Engine::Engine& engine) const;
    // A level is being watched and has not ended yet.
    bool InLevel() const { return _watching && !_ended; }
    // The current level as it stands, for a run cut short.
    LevelRecord Current() const { return _current; }

    static std::string FormatLine(const LevelRecord& record);

private:
    void BeginLevel(Engine::Engine& engine, Controls::GameControl& game);
    void EndLevel(Engine::Engine& engine, Controls::GameControl& game);
    void WatchChestRoom(Controls::GameControl& game);

    Engine::Ref<Controls::GameControl> _game;
    Engine::Connection _shotConnection;
    Engine::Connection _moneyConnection;
    float _lastMoney = 0.0f;
    Engine::Ref<Engine::Object> _chestRoom;
    Engine::Connection _chestMoney;
    Engine::Connection _chestPart;
    Engine::Connection _chestWeapon;
    bool _watching = false;
    bool _started = false;
    bool _ended = false;
    float _builtAt = 0.0f;
    float _startedAt = 0.0f;
    int _played = 0;
    LevelRecord _current;
    std::deque<LevelRecord> _finished;
};
} // namespace App
