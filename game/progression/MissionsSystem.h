#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/common/SceneSingleton.h"
#include "game/progression/Mission.h"
#include "game/progression/MissionsData.h"

#include <map>
#include <memory>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Bots
{
class BotsHolder;
}

namespace Controls
{
class LevelSetup;

// The level's missions, at most one per kind of bot. It takes them from the
// level template, sets each target to the number of bots of its kind, follows
// the deaths the bots registry reports, tells the mission widgets how far each
// mission is, and wins the level once every mission is complete. Losing is the
// registry's and the game controller's business.
class MissionsSystem : public Helpers::SceneSingleton<MissionsSystem>
{
public:
    static void Describe(Engine::TypeBuilder<MissionsSystem>& type);

    // Progress of one mission: its kind, how many are done, the target.
    Engine::Event<BotType, int, int> OnProgressUpdate;

    std::shared_ptr<const SO::MissionsData> data;

    // The level template's own records, one per kind.
    const std::map<BotType, Mission*>& Missions() const { return _missions; }
    // The same records in the order the level lists them (the widgets' order).
    const std::vector<Mission*>& MissionsInLevelOrder() const { return _inLevelOrder; }
    bool IsInitialized() const { return _initialized; }

    // Called once by the game controller on its first frame, after the
    // registry has gathered the level's bots.
    void Initialize();
    void OnDestroy() override;

    // A bot that is not a citizen died; `diedCount` bots of its kind are down.
    void OnDieUpdate(BotType botType, int diedCount);
    // The last enemy died: the citizens, `totalCount` of them, are safe.
    void OnSaveUpdate(int totalCount);

private:
    void GatherMissions(LevelSetup& level);
    void CountBots(const Bots::BotsHolder* holder);
    void Listen(Bots::BotsHolder* holder);
    void StopListening();
    Mission* Find(BotType botType);
    bool AllCompleted() const;
    void CheckCompletion();

    std::map<BotType, Mission*> _missions;
    std::vector<Mission*> _inLevelOrder;
    // The records live in the spawned level; if it is gone, so are they.
    Engine::Ref<LevelSetup> _level;
    Engine::Ref<Bots::BotsHolder> _listenedHolder;
    bool _initialized = false;
    bool _winCalled = false;
};
} // namespace Controls
