#pragma once

#include "game/bots/BotType.h"

#include <string>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace SO
{
// One icon per kind of bot, for the mission widgets and the level previews.
struct MissionsData
{
    struct MissionData
    {
        static void Describe(Engine::TypeBuilder<MissionData>& type);
        BotType botType = BotType::Enemy;
        std::string botIcon; // a sprite name
    };

    static void Describe(Engine::TypeBuilder<MissionsData>& type);

    std::vector<MissionData> missionsData;

    // The icon of the first entry of that kind; empty when there is none.
    const std::string& GetIcon(BotType botType) const;
};
} // namespace SO
