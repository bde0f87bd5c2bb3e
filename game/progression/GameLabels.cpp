/*
 * Builds texts for the player by joining fixed English capitals with numbers formatted by the
 * engine. The lose causes and mission lines are chosen by switches without a default case, so an
 * unknown value drops out of the switch and reaches the empty string at the end.
 */
#include "game/progression/GameLabels.h"

#include "engine/core/NumberText.h"

namespace StaticData
{
std::string GameLabels::LoseCause(::LoseCause cause)
{
    switch (cause)
    {
    case ::LoseCause::Killed:
        return "YOU'VE BEEN KILLED";
    case ::LoseCause::CitizenDead:
        return "CIVILIAN KILLED";
    case ::LoseCause::SuitcaseEscaped:
        return "TARGET ESCAPED";
    }
    return {};
}

std::string GameLabels::WinCompleted(int level)
{
    return "MISSION " + Engine::NumberText::Integer(level) + " COMPLETED!";
}

std::string GameLabels::LevelLabel(int level)
{
    return "MISSION " + Engine::NumberText::Integer(level);
}

std::string GameLabels::WeaponPartsCollected(float count, float total)
{
    return "PARTS COLLECTED " + Engine::NumberText::Default(count) + "/" + Engine::NumberText::Default(total);
}

std::string GameLabels::GetMissionDescription(BotType botType, int count)
{
    // Exactly 1 picks the singular; 0 takes the plural like larger counts, as in "SHOOT ALL
    // THUGS".
    const bool single = count == 1;
    const std::string quantifier = single ? "THE" : "ALL";
    const std::string plural = single ? "" : "S";
    switch (botType)
    {
    case BotType::Enemy:
        return "SHOOT " + quantifier + " THUG" + plural;
    case BotType::Citizen:
        return "SAVE " + quantifier + " CIVILIAN" + plural;
    case BotType::Suitcase:
        return "SHOOT " + quantifier + " THUG" + plural + " WITH A SUITCASE";
    case BotType::Boss:
        // BOSS takes ES, so the shared plural S is not used here.
        return "DEFEAT " + quantifier + " BOSS" + (single ? "" : "ES");
    }
    return {};
}
} // namespace StaticData
