/*
 * Checks what a level template sets up when it is spawned: the preview shown for it, and the
 * weapon category it unlocks and selects in its first frame. Each test writes a small template as
 * JSON, puts it in as the sole level and loads the main scene, so the level comes up the way a
 * shipped one does.
 */
#include "game/progression/LevelSetup.h"

#include "game/progression/MissionsSystem.h"
#include "game/weapons/WeaponsController.h"
#include "game/weapons/WeaponsData.h"
#include "tests/support/GameWorld.h"

#include <string>
#include <vector>

namespace
{
using Controls::LevelSetup;

class LevelSetupTest : public GameWorld
{
protected:
    // A level template of the given category and mission kinds, as the only level.
    void UseLevel(const std::string& weapon, const std::vector<std::string>& missions)
    {
        std::string list;
        // Joins the kinds into JSON objects: Enemy and Boss become {"botType": "Enemy"},
        // {"botType": "Boss"}. The comma is left out before the first.
        for (const std::string& kind : missions)
            list += (list.empty() ? "" : ", ") + std::string(R"({"botType": ")") + kind + R"("})";
        auto level =
            content->ParseTemplate(R"({"name": "Special", "components": [{"type": "LevelSetup", "fields": {
                "playerWeapon": ")" + weapon +
                                       R"(", "levelMissions": [)" + list +
                                       R"(], "weaponsData": "weapons/WeaponsData.json"}}]})",
                                   "levels/test/Special.json");
        ASSERT_NE(level, nullptr);
        levels->levels = {Engine::TemplateRef<LevelSetup>{level}};
        // The missions system is made anew with each scene, so it gets the shipped missions data
        // from the build hook, before the level asks for its boss icon.
        onBuildMain = [this](Engine::Engine& world)
        {
            world.Scenes().FindObjectOfType<Controls::MissionsSystem>()->data =
                content->LoadAsset<SO::MissionsData>("levels/MissionsData.json");
        };
    }

    LevelSetup& Level() const { return *Game().currentLevel; }
};

TEST_F(LevelSetupTest, PreviewMarksBossFightsAndOtherWeapons)
{
    struct Case
    {
        const char* weapon;
        std::vector<std::string> missions;
        const char* preview;
    };
    // A boss comes before the weapon: Rocket with a boss shows the boss and not the rocket. A
    // sniper level without one has no preview.
    const Case cases[] = {
        {"Sniper", {"Enemy", "Boss"}, "boss"}, // the boss icon of the shipped missions data
        {"Rocket", {"Boss"}, "boss"},          {"Rocket", {"Enemy"}, "rocket"},
        {"Riffle", {"Citizen"}, "rifle"},      {"Sniper", {"Enemy", "Citizen"}, ""},
    };
    Boot();
    for (const Case& c : cases)
    {
        // Changes only what the next load spawns; the restart below puts it into play.
        UseLevel(c.weapon, c.missions);
        Handler().Restart();
        StepUntilLoaded();
        EXPECT_EQ(Level().GetLevelPreview(), c.preview) << c.weapon << " " << c.missions.size();
    }
}

TEST_F(LevelSetupTest, ItsFirstFrameOwnsAndSelectsTheLevelsCategory)
{
    UseLevel("Rocket", {"Enemy"});
    Boot();
    auto& weapons = *Controls::WeaponsController::Instance;
    EXPECT_TRUE(weapons.rockets.at(0).unlocked);
    // Only the first weapon of the category comes with the level.
    EXPECT_FALSE(weapons.rockets.at(1).unlocked);
    EXPECT_EQ(weapons.SelectedCategory(), WeaponCategory::Rocket);
}
} // namespace
