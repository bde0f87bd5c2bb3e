#include "game/progression/MissionsSystem.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/progression/LevelSetup.h"

namespace Controls
{
void MissionsSystem::Describe(Engine::TypeBuilder<MissionsSystem>& type)
{
    type.Name("MissionsSystem").Field("data", &MissionsSystem::data);
}

void MissionsSystem::Initialize()
{
    _initialized = true;
    _missions.clear();
    // The level template spawned for this scene load registers itself.
    LevelSetup* level = LevelSetup::Instance.Get();
    if (!level)
        return;
    for (Mission& mission : level->levelMissions)
    {
        if (!_missions.emplace(mission.botType, &mission).second)
            Engine::Log::Error("MissionsSystem: level \"{}\" has two missions for one kind of bot",
                               level->GetName());
    }
}
} // namespace Controls
