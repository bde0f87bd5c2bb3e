/*
 * Plays a level from template text to a win, with the bots created by the content system instead
 * of by test helpers. The constructor replaces the level list, Boot spawns the level, and the test
 * then kills bots through their health components and watches the game state. A break anywhere
 * between parsing, counting and winning shows up here.
 */
#include "engine/content/Template.h"
#include "game/bots/BotBase.h"
#include "game/bots/BotsHolder.h"
#include "game/progression/MissionsSystem.h"
#include "tests/support/GameWorld.h"

namespace
{
// A level template as content writes it, spawned by the game controller of
// the main scene: the registry finds the bots the template built and the
// missions count them before play.
class MissionsLevelTest : public GameWorld
{
protected:
    MissionsLevelTest()
    {
        levels->levels.clear();
        // Four bots stand under Bots, but Sleeper is inactive and is not counted, which leaves
        // Enemy_1, Citizen and Enemy_2. The citizen sets its type field, while the enemies rely on
        // their default.
        auto level = content->ParseTemplate(R"({"name": "Level_Bots", "components": [{"type": "LevelSetup",
            "fields": {"levelMissions": [{"botType": "Enemy"}, {"botType": "Citizen"}], "playerWeapon": "Sniper"}}],
            "children": [{"name": "Bots", "components": [{"type": "BotsHolder"}], "children": [
                {"name": "Enemy_1", "components": [{"type": "BotHealth"}, {"type": "EnemyBase"}]},
                {"name": "Citizen", "components": [{"type": "BotHealth"}, {"type": "BotCitizen",
                    "fields": {"type": "Citizen"}}]},
                {"name": "Enemy_2", "components": [{"type": "BotHealth"}, {"type": "EnemyBase"}]},
                {"name": "Sleeper", "active": false, "components": [{"type": "BotHealth"}, {"type": "EnemyBase"}]}]},
                {"name": "PlayerMarker"}]})",
                                            "levels/test/Level_Bots.json");
        levels->levels.push_back(Engine::TemplateRef<Controls::LevelSetup>{level});
    }
};

TEST_F(MissionsLevelTest, ASpawnedLevelIsCountedAndWonByItsLastEnemy)
{
    Boot();
    Bots::BotsHolder& holder = *Bots::BotsHolder::Instance;
    Controls::MissionsSystem& missions = *Controls::MissionsSystem::Instance;
    ASSERT_EQ(holder.Bots().size(), 3u);
    EXPECT_EQ(missions.Missions().at(BotType::Enemy)->count, 2);
    EXPECT_EQ(missions.Missions().at(BotType::Citizen)->count, 1);

    Game().StartGame();
    // The holder lists the bots in template order, so 0 and 2 are the enemies and 1 is the
    // citizen. The first death leaves one enemy and play goes on; the second wins the level with
    // the citizen alive.
    holder.Bots()[0]->Health()->Die(BodyPart::Body);
    EXPECT_EQ(Game().State(), GameState::InGame);
    holder.Bots()[2]->Health()->Die(BodyPart::Body);
    EXPECT_EQ(Game().State(), GameState::Win);
}
} // namespace
