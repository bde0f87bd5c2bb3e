/*
 * Walks the screens between a win and the next level: win, then perhaps the weapon unlock, then
 * perhaps the upgrades, then a reload of the main scene. Each row of parameters sets the starting
 * level, the reward bar and the weapon's state, and names the optional screens that should open.
 * The test plays the part of the screens by calling the matching Passed method on the game
 * controller. The level number must not move until the last open screen has been passed.
 */
#include "engine/ui/EventSystem.h"
#include "game/progression/GameControl.h"
#include "game/progression/SaveKeys.h"
#include "game/ui/framework/UiScreenManager.h"
#include "game/weapons/WeaponsController.h"
#include "tests/support/GameWorld.h"

#include <string>

namespace
{
using StaticData::SaveKeys;

// The screens after a win, walked through the real router and screen manager
// with the shipped screen templates.
struct WalkCase
{
    // The first three fields are the inputs of a walk, and the last two are the screens it should
    // open.
    int levelNumber;
    bool rewardBarFull;
    bool selectedFullyUpgraded;
    bool showsUnlock;
    bool showsUpgrades;
};

// GoogleTest finds this by argument lookup and uses it to describe the parameter in its output.
void PrintTo(const WalkCase& c, std::ostream* out)
{
    *out << "level " << c.levelNumber << (c.rewardBarFull ? ", bar full" : "")
         << (c.selectedFullyUpgraded ? ", fully upgraded" : "");
}

class BetweenLevelsTest : public GameWorld, public ::testing::WithParamInterface<WalkCase>
{
protected:
    // The screens are chosen here so that the choice is in place before a test calls Boot.
    BetweenLevelsTest() { UseShippedScreens(); }

    // Reads the manager's static instance, so it may be called only after Boot.
    bool Shows(const char* key) const { return Module::Ui::UiScreenManager::Instance->IsScreenActive(key); }

    void MakeSelectedFullyUpgraded()
    {
        Weapons::WeaponConfig* weapon = Controls::WeaponsController::Instance->GetSelectedWeapon();
        ASSERT_NE(weapon, nullptr);
        // Each pass tries to raise every property by one step, and asks again before each step
        // because a property may reach its limit earlier than the others. The bound of 1000 passes
        // turns a weapon that never fills up into a failed assertion instead of a hang.
        for (int guard = 0; guard < 1000 && !weapon->FullUpgraded(); ++guard)
            for (WeaponProperty property :
                 {WeaponProperty::Damage, WeaponProperty::Ammo, WeaponProperty::ReloadSpeed,
                  WeaponProperty::FireRate, WeaponProperty::RecoilStrength, WeaponProperty::AimSpeed})
                if (weapon->CanUpgrade(property))
                    weapon->UpgradeProperty(property);
        ASSERT_TRUE(weapon->FullUpgraded());
    }
};

TEST_P(BetweenLevelsTest, WinThenUnlockThenUpgradesThenTheNextLevel)
{
    const WalkCase& c = GetParam();
    // Saved before Boot so that the level starts from these values.
    Saves().Save(SaveKeys::LevelTextIndex, c.levelNumber);
    Saves().Save(SaveKeys::LevelDataIndex, 1);
    Boot();
    ASSERT_TRUE(Shows("Ingame"));
    if (c.selectedFullyUpgraded)
        MakeSelectedFullyUpgraded();

    Game().StartGame();
    Game().Win();
    // The two steps straddle the one-second delay: 0.9 s is too early, 1.1 s is past it.
    StepSeconds(0.9f);
    EXPECT_FALSE(Shows("Win")) << "the win screen waits a second of real time";
    StepSeconds(0.2f);
    ASSERT_TRUE(Shows("Win"));
    EXPECT_FALSE(Shows("Ingame"));

    // The win screen sets up its reward bar, then is left.
    Weapons::WeaponConfig* reward = Game().GetWeaponReward();
    ASSERT_NE(reward, nullptr);
    Game().WinScreenPassed(c.rewardBarFull);
    EXPECT_EQ(Shows("RewardScreen"), c.showsUnlock);
    if (c.showsUnlock)
    {
        EXPECT_EQ(Handler().LevelTextIndex(), c.levelNumber) << "the unlock screen holds the sequence";
        Game().UnlockScreenPassed();
    }
    EXPECT_EQ(Shows("Upgrades"), c.showsUpgrades);
    if (c.showsUpgrades)
    {
        EXPECT_EQ(Handler().LevelTextIndex(), c.levelNumber) << "the upgrades screen holds the sequence";
        Game().UpgradeScreenPassed();
    }

    // No keys, so no chest room: straight to the next level.
    EXPECT_EQ(Handler().LevelTextIndex(), c.levelNumber + 1);
    // The data index goes from the saved 1 to 2, whatever the level number of the case. The
    // fallback of -1 makes a missing save fail.
    EXPECT_EQ(Saves().Load(SaveKeys::LevelDataIndex, -1), 2);
    EXPECT_EQ(Saves().Load(SaveKeys::LevelTextIndex, -1), c.levelNumber + 1);
    StepUntilLoaded();
    // Boot built the scene once and the move to the next level built it again.
    EXPECT_EQ(mainBuilds, 2) << "\"Main\" reloaded";
    EXPECT_EQ(SpawnedLevel(), "Level_2");
    EXPECT_EQ(Game().State(), GameState::Initial);
    EXPECT_TRUE(Shows("Ingame"));
    EXPECT_FALSE(Shows("Win"));
    // An index of -1 stands for no reward, so the fallback is -2 and a missing save cannot pass as
    // a match.
    EXPECT_EQ(Game().RewardWeaponIndex(), Saves().Load(SaveKeys::RewardWeaponIndex, -2))
        << "the offer survives";
}

// A full bar opens the unlock screen. Levels 5 and 10 open the upgrades while 6 and 11 do not, and
// the last row shows that level 10 skips them too when the selected weapon has nothing left to
// upgrade.
INSTANTIATE_TEST_SUITE_P(Sequences, BetweenLevelsTest,
                         ::testing::Values(WalkCase{5, true, false, true, true},
                                           WalkCase{6, true, false, true, false},
                                           WalkCase{10, false, false, false, true},
                                           WalkCase{11, false, false, false, false},
                                           WalkCase{10, false, true, false, false}));
} // namespace
