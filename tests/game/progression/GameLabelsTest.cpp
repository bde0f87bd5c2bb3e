/*
 * Pins the exact texts that GameLabels gives for a lost game, a mission description and the
 * numbered labels. Two tests walk a table of inputs and expected texts and add the enum's number
 * to the failure message, which tells the rows apart. Numbers cast to the enum types, such as 7 or
 * -1, must give an empty text.
 */
#include "game/progression/GameLabels.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
using StaticData::GameLabels;

struct LoseCase
{
    LoseCause cause;
    const char* text;
};

TEST(GameLabelsTest, LoseCauseTexts)
{
    const LoseCase cases[] = {
        {LoseCause::Killed, "YOU'VE BEEN KILLED"},
        {LoseCause::CitizenDead, "CIVILIAN KILLED"},
        {LoseCause::SuitcaseEscaped, "TARGET ESCAPED"},
        {static_cast<LoseCause>(7), ""},
        {static_cast<LoseCause>(-1), ""},
    };
    for (const LoseCase& c : cases)
        EXPECT_EQ(GameLabels::LoseCause(c.cause), c.text) << static_cast<int>(c.cause);
}

struct MissionCase
{
    BotType type;
    int count;
    const char* text;
};

TEST(GameLabelsTest, MissionDescriptions)
{
    // Only a count of exactly 1 takes the singular. A count of 0 reads like 3, so an Enemy mission
    // without bots still says ALL THUGS.
    const MissionCase cases[] = {
        {BotType::Enemy, 1, "SHOOT THE THUG"},
        {BotType::Enemy, 3, "SHOOT ALL THUGS"},
        {BotType::Enemy, 0, "SHOOT ALL THUGS"},
        {BotType::Citizen, 1, "SAVE THE CIVILIAN"},
        {BotType::Citizen, 3, "SAVE ALL CIVILIANS"},
        // The plural ending goes on the thug, before the suitcase.
        {BotType::Suitcase, 1, "SHOOT THE THUG WITH A SUITCASE"},
        {BotType::Suitcase, 3, "SHOOT ALL THUGS WITH A SUITCASE"},
        {BotType::Boss, 1, "DEFEAT THE BOSS"},
        {BotType::Boss, 2, "DEFEAT ALL BOSSES"},
        {static_cast<BotType>(9), 1, ""},
        {static_cast<BotType>(9), 4, ""},
    };
    for (const MissionCase& c : cases)
        EXPECT_EQ(GameLabels::GetMissionDescription(c.type, c.count), c.text)
            << static_cast<int>(c.type) << " x" << c.count;
}

TEST(GameLabelsTest, NumberedTexts)
{
    EXPECT_EQ(GameLabels::WinCompleted(12), "MISSION 12 COMPLETED!");
    EXPECT_EQ(GameLabels::LevelLabel(1), "MISSION 1");
    EXPECT_EQ(GameLabels::LevelLabel(2147483647), "MISSION 2147483647");
    // Whole amounts print without decimals, 2.0f as 2, while a fraction is kept, 1.5f as 1.5.
    EXPECT_EQ(GameLabels::WeaponPartsCollected(2.0f, 5.0f), "PARTS COLLECTED 2/5");
    EXPECT_EQ(GameLabels::WeaponPartsCollected(0.0f, 4.0f), "PARTS COLLECTED 0/4");
    EXPECT_EQ(GameLabels::WeaponPartsCollected(1.5f, 3.0f), "PARTS COLLECTED 1.5/3");
}
} // namespace
