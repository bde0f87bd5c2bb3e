/*
 * Registers the icon table and looks icons up by kind of bot with a linear search.
 */
#include "game/progression/MissionsData.h"

#include "engine/content/TypeRegistry.h"

namespace SO
{
void MissionsData::MissionData::Describe(Engine::TypeBuilder<MissionData>& type)
{
    type.Name("MissionData").Field("botType", &MissionData::botType).Field("botIcon", &MissionData::botIcon);
}

void MissionsData::Describe(Engine::TypeBuilder<MissionsData>& type)
{
    type.Name("MissionsData").Field("missionsData", &MissionsData::missionsData);
}

const std::string& MissionsData::GetIcon(BotType botType) const
{
    // Static because a reference is returned; a reference to an entry's icon lasts only while the
    // table is unchanged.
    static const std::string none;
    for (const MissionData& entry : missionsData)
        if (entry.botType == botType)
            return entry.botIcon;
    return none;
}
} // namespace SO
