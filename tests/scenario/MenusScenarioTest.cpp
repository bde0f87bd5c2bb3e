/*
 * Plays the menus of the shipped content from booting to the level that follows, to check that a
 * choice made in a menu reaches the weapon in the player's hand. One test picks a rifle in the
 * inventory and starts the level; the other lets the robot clear a level, then takes over the
 * finger to buy an upgrade. Both go from the screen to the save store and on to the current
 * weapon's config, so each link is checked in turn. Levels and coins have to be saved before Boot.
 */
#include "app/AutoplayRobot.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/PlayerShoot.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelHandler.h"
#include "game/progression/SaveKeys.h"
#include "game/ui/menus/InventoryItemUI.h"
#include "game/ui/menus/InventoryScreen.h"
#include "game/ui/menus/MainMenu.h"
#include "game/ui/menus/UpgradePropertyUI.h"
#include "game/ui/menus/UpgradesScreen.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponData.h"
#include "game/weapons/WeaponsController.h"
#include "tests/scenario/ContentGame.h"

#include <algorithm>

namespace
{
using StaticData::SaveKeys;

// The shipped game's menus, played with the finger.
class MenusScenarioTest : public ContentGame
{
protected:
    // Presses the centre of the rect as it stands at the call, so a menu that is still moving has
    // to settle first. The two frames after the press and after the release let the game see each
    // as a separate state.
    void Tap(const Engine::RectTransform& rect)
    {
        const glm::vec2 at = rect.GetScreenRect().Center();
        pointer.Press(at);
        Frames(2);
        pointer.Release();
        Frames(2);
    }
    UI::MainMenu* Menu() const { return Game().GetEngine().Scenes().FindObjectOfType<UI::MainMenu>(); }
    static Engine::RectTransform& RectOf(const Engine::Component& part)
    {
        return *part.GetSceneObject().GetComponent<Engine::RectTransform>();
    }
    // Null until the player has a shoot component with a current weapon, so callers check it
    // before reading the config.
    const Weapons::WeaponConfig* InHand() const
    {
        const Player::PlayerShoot* shoot = Game().player->Shoot();
        return shoot && shoot->currentWeapon ? shoot->currentWeapon->config : nullptr;
    }
};

TEST_F(MenusScenarioTest, TheInventoryPutsTheChosenRifleInHandForTheLevel)
{
    // A rifle level (the level's category is the one the player fights
    // with), with a second rifle won earlier.
    const auto levels = Levels();
    const auto rifleLevel =
        std::find_if(levels.begin(), levels.end(),
                     [](const Scenario::LevelBots& level) { return level.weapon == "Riffle"; });
    ASSERT_NE(rifleLevel, levels.end()) << "the shipped list has a rifle level";
    // The level number is one above the list index: index 3 would be saved as level 4.
    StartAt(rifleLevel->index, rifleLevel->index + 1);
    Boot();
    Controls::WeaponsController::Instance->UnlockItem(WeaponCategory::Riffle, 1);
    ASSERT_NE(Menu(), nullptr);
    // At 1/60 s a frame this is one second.
    Frames(60); // the menu's entrance

    Tap(RectOf(*Menu()->inventoryBtn));
    ASSERT_TRUE(RunUntil([this] { return Shows("Inventory"); }, 1.0f));
    Seconds(0.4f);
    ASSERT_TRUE(TapButton("Inventory", "TabRiffle"));
    auto* inventory = dynamic_cast<UI::InventoryScreen*>(Screen("Inventory"));
    ASSERT_NE(inventory, nullptr);
    ASSERT_EQ(inventory->CurrentPage()->category, WeaponCategory::Riffle);
    ASSERT_EQ(inventory->CurrentPage()->items.size(), 3u);
    // Item 1 is the second rifle, the one unlocked above; the size check keeps this index in
    // range.
    Tap(*inventory->CurrentPage()->items[1]->rectTr);
    ASSERT_TRUE(TapButton("Inventory", "CloseButton"));
    EXPECT_FALSE(Shows("Inventory"));
    // The fallback of -1 makes a choice that was never saved fail here.
    EXPECT_EQ(Engine::Storage::Saves().Load(SaveKeys::SelectedSkinKey(WeaponCategory::Riffle), -1), 1);

    StartGesture();
    ASSERT_TRUE(RunUntil([this] { return Game().GameStarted(); }, 1.0f));
    Frames(2);
    EXPECT_EQ(Menu(), nullptr) << "the menu is gone once play starts";
    ASSERT_NE(InHand(), nullptr);
    // Compares addresses: the weapon must use the very config the controller holds, not an equal
    // one.
    EXPECT_EQ(InHand(),
              &(*Controls::WeaponsController::Instance->GetItemsByCategory(WeaponCategory::Riffle))[1]);
}

TEST_F(MenusScenarioTest, AnUpgradeBoughtAfterTheFifthLevelIsTheNextLevelsWeapon)
{
    // The fifth level, on the first template (a sniper level), with money saved.
    StartAt(0, 5);
    Engine::Storage::Saves().Save(SaveKeys::Coins, 500.0f);
    robotPlays = true;
    Boot();
    ASSERT_TRUE(RunUntil([this] { return Shows("Upgrades"); }, 200.0f)) << "no upgrades screen";
    // From here on the finger is the test's.
    robot->AimAt({0.0f, 0.0f, 0.0f});
    Seconds(0.5f);
    auto* upgrades = dynamic_cast<UI::UpgradesScreen*>(Screen("Upgrades"));
    ASSERT_NE(upgrades, nullptr);
    UI::UpgradePropertyUI* damage = nullptr;
    for (const auto& row : upgrades->upgradeProperties)
        if (row->property == WeaponProperty::Damage)
            damage = row.Get();
    ASSERT_NE(damage, nullptr);
    ASSERT_FALSE(damage->IsCompleted()) << "the robot stayed away from the screen";
    const Weapons::WeaponConfig& sniper = *upgrades->WeaponConfig();
    const std::string saveKey = sniper.data->saveKey;
    // Copied before the purchase, because `sniper` is a reference and would show a later change.
    const float before = sniper.damage;
    const float price = damage->Price();
    // Read now and not taken as 500, since a whole level has been played since the coins were
    // saved.
    const float money = Money();
    ASSERT_GE(money, price);

    Tap(RectOf(*damage->buyBtn));
    EXPECT_FLOAT_EQ(Money(), money - price);
    const float upgraded = Engine::Storage::Saves().Load<Weapons::WeaponSaveData>(saveKey, {}).Damage;
    EXPECT_FLOAT_EQ(upgraded, before + sniper.data->damageUpgrade.rate);
    EXPECT_FLOAT_EQ(Engine::Storage::Saves().Load(SaveKeys::Coins, 0.0f), money - price);

    ASSERT_TRUE(TapButton("Upgrades", "CloseButton"));
    // The robot gets the finger back only after the screen is closed, and then carries the game on
    // to level 6.
    robot->StopAiming();
    ASSERT_TRUE(RunUntil([this] { return Handler().LevelTextIndex() == 6 && Shows("Ingame"); }, 20.0f));
    ASSERT_TRUE(RunUntil([this] { return InHand() != nullptr; }, 10.0f));
    EXPECT_EQ(InHand()->data->saveKey, saveKey);
    EXPECT_FLOAT_EQ(InHand()->damage, upgraded) << "the next level plays the upgraded weapon";
}
} // namespace
