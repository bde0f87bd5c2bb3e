#pragma once

#include "game/common/SceneSingleton.h"
#include "game/progression/Mission.h"
#include "game/progression/MissionsData.h"

#include <map>
#include <memory>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Controls
{
// The level's missions by kind of bot. This is the seed of the missions
// system: it gathers the level template's missions when the game controller
// initialises the level; counting the bots and following their deaths come
// with the bots registry.
class MissionsSystem : public Helpers::SceneSingleton<MissionsSystem>
{
public:
    static void Describe(Engine::TypeBuilder<MissionsSystem>& type);

    std::shared_ptr<const SO::MissionsData> data;

    // The level template's own records, one per kind.
    const std::map<BotType, Mission*>& Missions() const { return _missions; }
    bool IsInitialized() const { return _initialized; }

    void Initialize();

private:
    std::map<BotType, Mission*> _missions;
    bool _initialized = false;
};
} // namespace Controls
