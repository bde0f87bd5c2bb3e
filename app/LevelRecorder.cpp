/*
 * Follows the game by polling it after each frame and keeps one record per level. A new
 * GameControl object marks a new level: the ended record is queued and a fresh one begun. In
 * between, the state of the game gives the start and the result, while event subscriptions add up
 * shots, spending and chest rewards. Finished records leave through a first-in, first-out queue.
 */
#include "app/LevelRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/NumberText.h"
#include "engine/scene/SceneObject.h"
#include "game/bots/BotsHolder.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/PlayerShoot.h"
#include "game/progression/ChestRoom.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelHandler.h"
#include "game/progression/LevelSetup.h"
#include "game/progression/MoneyHolder.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponData.h"

#include <fmt/format.h>

namespace App
{
namespace
{
const char* CauseName(LoseCause cause)
{
    switch (cause)
    {
    case LoseCause::Killed:
        return "Killed";
    case LoseCause::CitizenDead:
        return "CitizenDead";
    case LoseCause::SuitcaseEscaped:
        return "SuitcaseEscaped";
    }
    // Reached by a value outside the cases above.
    return "Unknown";
}
} // namespace

void LevelRecorder::Observe(Engine::Engine& engine)
{
    // Levels are told apart by the identity of this object, so a retry of the same level is a new
    // record too.
    Controls::GameControl* game = Controls::GameControl::Instance.Get();
    if (game && game != _game.Get())
    {
        // The next level (or the retry) is up: the one before is complete,
        // its reward paid and saved.
        if (_watching && _ended)
        {
            // Read again at this late point because the reward comes after the result. The record
            // must be queued before BeginLevel, which wipes _current.
            if (const Controls::MoneyHolder* money = Controls::MoneyHolder::Instance.Get())
                _current.money = money->Money();
            _finished.push_back(_current);
        }
        BeginLevel(engine, *game);
        return;
    }
    // Rewards arrive after the result, so this has to run before the return below, which leaves
    // early once a level has ended.
    if (game && _watching && _ended)
        WatchChestRoom(*game);
    if (!game || !_watching || _ended)
        return;
    // Time spent in the Initial state is left out of the level's seconds. As this comes before the
    // test for a result, a level that goes from Initial to a result between two calls is recorded
    // with 0 seconds.
    if (!_started && game->State() != GameState::Initial)
    {
        _started = true;
        _startedAt = engine.time.time;
    }
    if (game->State() == GameState::Win || game->State() == GameState::Lose)
        EndLevel(engine, *game);
}

void LevelRecorder::WatchChestRoom(Controls::GameControl& game)
{
    Gameplay::ChestRoom* room = game.ChestRoom();
    // Observe gets here frame after frame; without this test the same room would be subscribed to
    // again each time.
    if (!room || _chestRoom.Get() == room)
        return;
    _chestRoom = Engine::Ref<Engine::Object>(room);
    // The room chooses its weapon on its first frame, after this: it is
    // named with the first reward.
    const Engine::Ref<Gameplay::ChestRoom> watched(room);
    // Copied into the three callbacks below, which hold this recorder by plain pointer, so it must
    // not move while they are connected. The first note writes the heading, later ones append:
    // "chest room (key): +50 money part 2/5".
    auto note = [this, watched](const std::string& what)
    {
        if (_current.chests.empty())
        {
            const Gameplay::ChestRoom* r = watched.Get();
            const Weapons::WeaponConfig* weapon = r ? r->Weapon() : nullptr;
            _current.chests =
                fmt::format("chest room ({}):",
                            weapon && weapon->data ? weapon->data->saveKey : std::string("no weapon"));
        }
        _current.chests += " " + what;
    };
    _chestMoney =
        room->OnMoneyReward.Subscribe([note](float amount, Engine::SceneObject*)
                                      { note("+" + Engine::NumberText::Default(amount) + " money"); });
    _chestPart = room->OnPartReward.Subscribe(
        [note](float found, float total) {
            note(fmt::format("part {}/{}", Engine::NumberText::Default(found),
                             Engine::NumberText::Default(total)));
        });
    _chestWeapon = room->OnWeaponComplete.Subscribe([note] { note("weapon unlocked"); });
}

void LevelRecorder::BeginLevel(Engine::Engine& engine, Controls::GameControl& game)
{
    _game = &game;
    _watching = true;
    _started = false;
    _ended = false;
    _builtAt = engine.time.time;
    _current = {};
    // Incremented before use, so the first level of a run is number 1.
    _current.number = ++_played;
    if (const Controls::LevelHandler* handler = Controls::LevelHandler::Instance.Get())
        _current.missionNumber = handler->LevelTextIndex();
    if (const Controls::LevelSetup* level = game.currentLevel.Get())
        _current.level = level->GetSceneObject().GetName();
    // Kept until now on purpose: purchases made after the result still belong to the level before,
    // and the new subscription must not count beside the old one.
    _moneyConnection.Disconnect();
    if (Controls::MoneyHolder* money = Controls::MoneyHolder::Instance.Get())
    {
        _current.money = money->Money();
        _lastMoney = money->Money();
        // Only spending lowers the balance.
        _moneyConnection = money->OnMoneyUpdate.Subscribe(
            [this](float balance)
            {
                // From 500 to 420 adds 80 to spent; a rise to 450 after that adds nothing, but
                // becomes the new mark to compare with.
                if (balance < _lastMoney)
                    _current.spent += _lastMoney - balance;
                _lastMoney = balance;
            });
    }

    // The player is fetched anew for each level. With no player, or one without a PlayerShoot, the
    // shot count stays at 0.
    _shotConnection.Disconnect();
    Player::PlayerBase* player = game.player.Get();
    if (Player::PlayerShoot* shoot = player ? player->Shoot() : nullptr)
        _shotConnection = shoot->OnShoot.Subscribe([this](int) { ++_current.shots; });
}

void LevelRecorder::EndLevel(Engine::Engine& engine, Controls::GameControl& game)
{
    _ended = true;
    _current.won = game.State() == GameState::Win;
    _current.cause = _current.won ? std::string() : CauseName(game.LoseCause());
    _current.seconds = engine.time.time - (_started ? _startedAt : _builtAt);
    if (const Bots::BotsHolder* bots = Bots::BotsHolder::Instance.Get())
        _current.headShots = bots->HeadShots();
    // Shots fired after the result are not counted, unlike spending, which stays connected.
    _shotConnection.Disconnect();
}

bool LevelRecorder::TakeFinished(LevelRecord& out)
{
    if (_finished.empty())
        return false;
    // The record is moved out before its emptied slot is removed from the queue.
    out = std::move(_finished.front());
    _finished.pop_front();
    return true;
}

float LevelRecorder::SecondsInLevel(const Engine::Engine& engine) const
{
    // Measured from the build and not from the start of play, and it keeps growing after the
    // result until the next level is up.
    return _watching ? engine.time.time - _builtAt : 0.0f;
}

std::string LevelRecorder::FormatLine(const LevelRecord& r)
{
    const std::string result = r.won ? std::string("win") : "lose " + r.cause;
    // Money is summed in floats; the line shows it as the money counter does,
    // with at most two decimals (1225.32, never 1225.3201).
    std::string line = fmt::format("level {:>3}  mission {:>3}  {:<16} {:<21} {:>7.2f} s  shots {:>3}  head "
                                   "shots {:>3}  money {}  spent {}",
                                   r.number, r.missionNumber, r.level, result, r.seconds, r.shots,
                                   r.headShots, Engine::NumberText::UpToDecimals(r.money, 2),
                                   Engine::NumberText::UpToDecimals(r.spent, 2));
    // Rewards go on an indented second line, so the columns of the first stay aligned.
    if (!r.chests.empty())
        line += "\n           " + r.chests;
    return line;
}
} // namespace App
