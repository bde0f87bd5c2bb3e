/*
 * Turns the level's mission records into a running win check. Initialize gathers the records, sets
 * their targets from the bots registry and then subscribes to it. From there each registry event
 * finds its mission, updates it, reports progress and tests whether all are complete; the first
 * time they are, the game controller is told to win. The maps hold plain pointers into the spawned
 * level, so event handling checks that the level still exists before using them.
 */
#include "game/progression/MissionsSystem.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/bots/BotsHolder.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelSetup.h"

#include <algorithm>

namespace Controls
{
namespace
{
const char* KindName(BotType botType)
{
    switch (botType)
    {
    case BotType::Enemy:
        return "Enemy";
    case BotType::Citizen:
        return "Citizen";
    case BotType::Suitcase:
        return "Suitcase";
    case BotType::Boss:
        return "Boss";
    }
    // Reached for a value outside the enumerators, so a log line still gets a valid string.
    return "unknown";
}

// The game controller's level comes first; the scene singleton serves when there is no controller
// or it holds no level.
LevelSetup* CurrentLevel()
{
    if (const GameControl* control = GameControl::Instance.Get())
        if (LevelSetup* level = control->currentLevel.Get())
            return level;
    return LevelSetup::Instance.Get();
}
} // namespace

void MissionsSystem::Describe(Engine::TypeBuilder<MissionsSystem>& type)
{
    type.Name("MissionsSystem").Field("data", &MissionsSystem::data);
}

void MissionsSystem::Initialize()
{
    // A second call starts over instead of listening twice.
    StopListening();
    _missions.clear();
    _inLevelOrder.clear();
    _level.Reset();
    _winCalled = false;
    // Set before the level lookup, so IsInitialized is true even when no level was found.
    _initialized = true;

    LevelSetup* level = CurrentLevel();
    if (!level)
    {
        Engine::Log::Error("MissionsSystem: no level is spawned, so there are no missions");
        return;
    }
    _level = level;
    // The order matters: counting walks the gathered map, and listening starts last so that no
    // death is compared with an outdated target.
    GatherMissions(*level);
    Bots::BotsHolder* holder = Bots::BotsHolder::Instance.Get();
    CountBots(holder);
    Listen(holder);
}

void MissionsSystem::GatherMissions(LevelSetup& level)
{
    for (Mission& mission : level.levelMissions)
    {
        // A second mission of a kind would never see its own deaths; the
        // first one stands so the level can still be played and won.
        if (_missions.emplace(mission.botType, &mission).second)
            _inLevelOrder.push_back(&mission);
        else
            Engine::Log::Error(
                "MissionsSystem: level \"{}\" has a second \"{}\" mission; only the first counts",
                level.GetName(), KindName(mission.botType));
    }
}

void MissionsSystem::CountBots(const Bots::BotsHolder* holder)
{
    if (!holder && !_missions.empty())
        Engine::Log::Error(
            "MissionsSystem: level \"{}\" has no bots registry; its missions cannot be completed",
            _level ? _level->GetName() : std::string());
    for (auto& [botType, mission] : _missions)
    {
        // Writes through the pointer into the level's own record, replacing the count set in the
        // template.
        mission->count = holder ? holder->TotalCountOfType(botType) : 0;
        mission->completed = false;
        if (mission->count == 0)
            Engine::Log::Warning("MissionsSystem: level \"{}\" has a \"{}\" mission but no bot of that kind",
                                 _level ? _level->GetName() : std::string(), KindName(botType));
    }
}

void MissionsSystem::Listen(Bots::BotsHolder* holder)
{
    if (!holder)
        return;
    holder->OnBotDie.Subscribe(this, &MissionsSystem::OnDieUpdate);
    holder->OnCitizensSaved.Subscribe(this, &MissionsSystem::OnSaveUpdate);
    // Remembered so that StopListening detaches from this same registry, whatever the singleton
    // refers to by then.
    _listenedHolder = holder;
}

void MissionsSystem::StopListening()
{
    if (Bots::BotsHolder* holder = _listenedHolder.Get())
    {
        holder->OnBotDie.Unsubscribe(this, &MissionsSystem::OnDieUpdate);
        holder->OnCitizensSaved.Unsubscribe(this, &MissionsSystem::OnSaveUpdate);
    }
    _listenedHolder.Reset();
}

void MissionsSystem::OnDestroy()
{
    StopListening();
}

Mission* MissionsSystem::Find(BotType botType)
{
    // The map's pointers dangle once the level is gone, so this test must come before any of them
    // is handed out.
    if (!_level)
        return nullptr;
    auto found = _missions.find(botType);
    return found == _missions.end() ? nullptr : found->second;
}

void MissionsSystem::OnDieUpdate(BotType botType, int diedCount)
{
    Mission* mission = Find(botType);
    if (!mission)
        return;
    // With a target of 3, the second death leaves the mission open and the third completes it.
    if (diedCount == mission->count)
        mission->completed = true;
    // Raised before the completion check, so listeners get the final count before the win begins.
    OnProgressUpdate.Raise(botType, diedCount, mission->count);
    CheckCompletion();
}

void MissionsSystem::OnSaveUpdate(int totalCount)
{
    Mission* mission = Find(BotType::Citizen);
    if (!mission)
        return;
    mission->completed = true;
    OnProgressUpdate.Raise(BotType::Citizen, totalCount, mission->count);
    CheckCompletion();
}

bool MissionsSystem::AllCompleted() const
{
    // all_of is true for an empty range; without the first test a level with no missions would
    // count as complete.
    return !_missions.empty() && std::all_of(_missions.begin(), _missions.end(),
                                             [](const auto& entry) { return entry.second->completed; });
}

void MissionsSystem::CheckCompletion()
{
    // The controller ignores a second win, but the level is won once and we
    // say so once.
    if (_winCalled || !AllCompleted())
        return;
    GameControl* control = GameControl::Instance.Get();
    if (!control)
    {
        Engine::Log::Error(
            "MissionsSystem: every mission is complete but there is no game controller to win");
        return;
    }
    // Set before the call, so an event raised during Win cannot trigger a second one. A missing
    // controller leaves it unset, and a later event can try again.
    _winCalled = true;
    control->Win();
}
} // namespace Controls
