/*
 * Checks how the missions system turns bot deaths into progress events and a win. A test picks the
 * mission kinds, adds bots and then builds the level; the targets come from the bots present at
 * that moment, so bots have to be added first. BuildAndListen writes the progress updates and the
 * win into one list of strings, so tests compare their order as well as their content. A kill
 * reaches the missions system through the holder's death event, and a completed set of missions
 * makes the game control report the win.
 */
#include "game/progression/MissionsSystem.h"

#include "game/bots/BotCitizen.h"
#include "tests/game/bots/BotsLevelFixture.h"

#include <fmt/format.h>
#include <string>
#include <vector>

namespace
{
using Bots::BotBase;

class MissionsSystemTest : public BotsLevel
{
protected:
    // Builds the level and records the widgets' progress and the win, in order.
    void BuildAndListen()
    {
        Build();
        // Subscribed after Build, so events raised while the level is set up do not enter the
        // list.
        missions->OnProgressUpdate.Subscribe(
            [this](BotType type, int current, int total)
            { events.push_back(fmt::format("{} {}/{}", Kind(type), current, total)); });
        control->OnWin.Subscribe([this] { events.push_back("win"); });
    }

    static const char* Kind(BotType type)
    {
        // There is no default case, so a compiler that warns about unhandled enum values points
        // here when a kind is added. The question mark below catches any other value.
        switch (type)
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
        return "?";
    }

    std::vector<BotBase*> AddBots(BotType type, int count)
    {
        std::vector<BotBase*> bots;
        // Citizens need a component class of their own, BotCitizen; the cast gives both branches
        // of the conditional the same pointer type.
        for (int i = 0; i < count; ++i)
            bots.push_back(type == BotType::Citizen ? static_cast<BotBase*>(&AddBot<Bots::BotCitizen>(type))
                                                    : &AddBot(type));
        return bots;
    }

    std::vector<std::string> events;
};

TEST_F(MissionsSystemTest, ThreeEnemiesAndTwoCitizensAreWonOnceWhenTheLastEnemyFalls)
{
    UseMissions({BotType::Enemy, BotType::Citizen});
    const auto enemies = AddBots(BotType::Enemy, 3);
    AddBots(BotType::Citizen, 2);
    BuildAndListen();
    ASSERT_TRUE(missions->IsInitialized());

    Kill(*enemies[0]);
    EXPECT_EQ(events, (std::vector<std::string>{"Enemy 1/3"}));
    Kill(*enemies[1]);
    EXPECT_EQ(events, (std::vector<std::string>{"Enemy 1/3", "Enemy 2/3"}));
    // Two of three enemies are down and the citizens are alive, yet their mission stays open: it
    // is completed only with the last enemy's death.
    EXPECT_FALSE(missions->Missions().at(BotType::Citizen)->completed);
    Kill(*enemies[2]);
    // The last death first closes the Citizen mission, reported as 2/2 for the two survivors, then
    // reports the enemies' own 3/3, and the win comes last.
    EXPECT_EQ(events,
              (std::vector<std::string>{"Enemy 1/3", "Enemy 2/3", "Citizen 2/2", "Enemy 3/3", "win"}));
    EXPECT_EQ(control->State(), GameState::Win);
    for (const auto& [type, mission] : missions->Missions())
        EXPECT_TRUE(mission->completed) << Kind(type);
}

TEST_F(MissionsSystemTest, ABossOnlyLevelIsWonByTheBossWhileEnemiesStillStand)
{
    // The two enemies have no mission, so they neither add an event nor hold up the win.
    UseMissions({BotType::Boss});
    AddBots(BotType::Enemy, 2);
    const auto boss = AddBots(BotType::Boss, 1);
    BuildAndListen();
    Kill(*boss[0]);
    EXPECT_EQ(events, (std::vector<std::string>{"Boss 1/1", "win"}));
    EXPECT_EQ(control->State(), GameState::Win);
}

TEST_F(MissionsSystemTest, LevelsThatAreNotWonByTheseDeaths)
{
    struct Case
    {
        const char* name;
        std::vector<BotType> missions;
        std::vector<std::string> events;
    };
    // Each level has one enemy and one boss; both die, enemy first.
    const std::vector<Case> cases = {
        {"no missions", {}, {}},
        {"a kind with no bot", {BotType::Enemy, BotType::Suitcase}, {"Enemy 1/1"}},
        {"the deaths of a kind without a mission", {BotType::Suitcase}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty world. The step lets the destruction take effect before a
        // new level is created, and clearing the list keeps the previous case's events out of the
        // comparison.
        DestroyAllObjects();
        Step();
        events.clear();
        // The fixture's pointers still refer to the destroyed level, so both are replaced before
        // missions and bots are added to it.
        level = &CreateWith<Controls::LevelSetup>("Level");
        botsRoot = &CreateObject("Bots", &level->GetSceneObject());
        UseMissions(c.missions);
        BotBase& enemy = AddBot(BotType::Enemy);
        BotBase& boss = AddBot(BotType::Boss);
        BuildAndListen();
        Kill(enemy);
        Kill(boss);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(control->State(), GameState::Initial);
    }
}

TEST_F(MissionsSystemTest, TargetsAreTheRealBotCountsAndStaleRecordsStartOver)
{
    UseMissions({BotType::Enemy, BotType::Citizen, BotType::Suitcase});
    // As a previous load of the level left them.
    for (Controls::Mission& mission : level->levelMissions)
    {
        // No level here has 99 bots or a mission completed at the start, so a record that Build
        // failed to reset would be caught below.
        mission.count = 99;
        mission.completed = true;
    }
    AddBots(BotType::Enemy, 4);
    AddBots(BotType::Citizen, 3);
    AddBots(BotType::Suitcase, 1);
    Build();
    struct Case
    {
        BotType type;
        int count;
    };
    const Case cases[] = {{BotType::Enemy, 4}, {BotType::Citizen, 3}, {BotType::Suitcase, 1}};
    ASSERT_EQ(missions->Missions().size(), 3u);
    // The rows must stay in the order given to UseMissions, because the index also picks the
    // record in levelMissions. The Missions map is searched by kind, so its own order does not
    // matter.
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        const Controls::Mission* mission = missions->Missions().at(c.type);
        // The widgets read the level's own records.
        EXPECT_EQ(mission, &level->levelMissions[i]) << Kind(c.type);
        EXPECT_EQ(mission->count, c.count) << Kind(c.type);
        EXPECT_FALSE(mission->completed) << Kind(c.type);
    }
}

TEST_F(MissionsSystemTest, ASecondMissionOfOneKindIsReportedAndTheFirstStillWins)
{
    // Missions are kept by kind, so the second Enemy record gets no entry: the map holds one
    // mission, which points at the first record. The leftover record must not hold up the win.
    UseMissions({BotType::Enemy, BotType::Enemy});
    const auto enemies = AddBots(BotType::Enemy, 1);
    BuildAndListen();
    EXPECT_TRUE(logs.Contains("second \"Enemy\" mission"));
    ASSERT_EQ(missions->Missions().size(), 1u);
    EXPECT_EQ(missions->Missions().at(BotType::Enemy), &level->levelMissions[0]);
    Kill(*enemies[0]);
    EXPECT_EQ(events, (std::vector<std::string>{"Enemy 1/1", "win"}));
}

TEST_F(MissionsSystemTest, ADestroyedMissionsSystemHearsNoMoreDeaths)
{
    UseMissions({BotType::Enemy});
    const auto enemies = AddBots(BotType::Enemy, 2);
    BuildAndListen();
    engine.Destroy(*missions);
    // Lets the destruction take effect before the kills. Both enemies then die, which would
    // otherwise have completed the mission, so an empty list means that nothing was heard.
    Step();
    Kill(*enemies[0]);
    Kill(*enemies[1]);
    EXPECT_TRUE(events.empty());
    // A listener left behind would be called at the next death, after its owner is gone.
    EXPECT_EQ(holder->OnBotDie.ListenerCount(), 0u);
}
} // namespace
