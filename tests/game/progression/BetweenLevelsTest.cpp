#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/progression/GameControl.h"
#include "game/progression/SaveKeys.h"
#include "game/ui/UISpawner.h"
#include "game/ui/framework/DialogScreenSettings.h"
#include "game/ui/framework/UiScreenManager.h"
#include "game/ui/framework/ViewsStorage.h"
#include "game/weapons/WeaponsController.h"
#include "tests/game/progression/GameWorld.h"
#include "tests/support/UiReset.h"

#include <string>

namespace
{
using StaticData::SaveKeys;

// The screens after a win, walked through the real router and screen manager
// with the shipped screen templates.
struct WalkCase
{
    int levelNumber;
    bool rewardBarFull;
    bool selectedFullyUpgraded;
    bool showsUnlock;
    bool showsUpgrades;
};

void PrintTo(const WalkCase& c, std::ostream* out)
{
    *out << "level " << c.levelNumber << (c.rewardBarFull ? ", bar full" : "")
         << (c.selectedFullyUpgraded ? ", fully upgraded" : "");
}

class BetweenLevelsTest : public GameWorld, public ::testing::WithParamInterface<WalkCase>
{
protected:
    BetweenLevelsTest()
    {
        Testing::ResetUi();
        Engine::UiSystem::Of(engine).screenSize = {1080.0f, 1920.0f};
        auto& manager = CreateWith<Module::Ui::UiScreenManager>("UiScreenManager");
        manager.viewsStorage =
            content->LoadAsset<Module::Ui::ViewsStorage>(Module::Ui::ViewsStorage::ContentPath);
        manager.dialogPopupSettings = content->LoadAsset<Module::Ui::DialogScreenSettings>(
            Module::Ui::DialogScreenSettings::ContentPath);
        onBuildMain = [](Engine::Engine& world)
        { world.CreateObject("UISpawner").AddComponent<UI::UISpawner>(); };
    }
    ~BetweenLevelsTest() override
    {
        DestroyAllObjects();
        Testing::ResetUi();
    }

    bool Shows(const char* key) const { return Module::Ui::UiScreenManager::Instance->IsScreenActive(key); }

    void MakeSelectedFullyUpgraded()
    {
        Weapons::WeaponConfig* weapon = Controls::WeaponsController::Instance->GetSelectedWeapon();
        ASSERT_NE(weapon, nullptr);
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
    Saves().Save(SaveKeys::LevelTextIndex, c.levelNumber);
    Saves().Save(SaveKeys::LevelDataIndex, 1);
    Boot();
    ASSERT_TRUE(Shows("Ingame"));
    if (c.selectedFullyUpgraded)
        MakeSelectedFullyUpgraded();

    Game().StartGame();
    Game().Win();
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
    EXPECT_EQ(Saves().Load(SaveKeys::LevelDataIndex, -1), 2);
    EXPECT_EQ(Saves().Load(SaveKeys::LevelTextIndex, -1), c.levelNumber + 1);
    StepUntilLoaded();
    EXPECT_EQ(mainBuilds, 2) << "\"Main\" reloaded";
    EXPECT_EQ(SpawnedLevel(), "Level_2");
    EXPECT_EQ(Game().State(), GameState::Initial);
    EXPECT_TRUE(Shows("Ingame"));
    EXPECT_FALSE(Shows("Win"));
    EXPECT_EQ(Game().RewardWeaponIndex(), Saves().Load(SaveKeys::RewardWeaponIndex, -2))
        << "the offer survives";
}

INSTANTIATE_TEST_SUITE_P(Sequences, BetweenLevelsTest,
                         ::testing::Values(WalkCase{5, true, false, true, true},
                                           WalkCase{6, true, false, true, false},
                                           WalkCase{10, false, false, false, true},
                                           WalkCase{11, false, false, false, false},
                                           WalkCase{10, false, true, false, false}));
} // namespace
