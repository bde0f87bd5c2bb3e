#pragma once

#include "game/bots/BotType.h"
#include "game/progression/LoseCause.h"

#include <string>

namespace StaticData
{
// Every formatted text the player reads that is built from numbers and
// enumerations: mission titles, lose causes, mission lines, chest progress.
// English capitals, plain concatenation; a value the game does not know gives
// an empty text rather than a failure.
class GameLabels
{
public:
    static std::string LoseCause(::LoseCause cause);
    // "MISSION 12 COMPLETED!"
    static std::string WinCompleted(int level);
    // "MISSION 1"
    static std::string LevelLabel(int level);
    // "PARTS COLLECTED 2/5": whole counts print without decimals.
    static std::string WeaponPartsCollected(float count, float total);
    // "SHOOT ALL THUGS", "DEFEAT THE BOSS", ...; count is the mission's target.
    static std::string GetMissionDescription(BotType botType, int count);
};
} // namespace StaticData
