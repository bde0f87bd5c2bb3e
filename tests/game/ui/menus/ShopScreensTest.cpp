/*
 * Drives the shop side of the menus through a scripted finger: the location progress bar, the
 * upgrade rows, the weapon inventory and its turning model. Each group has a fixture on top of
 * MenusWorld that prepares saves or weapon data, opens a screen and offers helpers to find and tap
 * its parts. The order matters: saved indices are written before Boot, while weapons, prices and
 * money are set after Boot but before the screen opens. The checks then compare what the screen
 * shows with the controllers and the save store. One test repeats a purchase on a real database
 * and reopens it after each cut write.
 */
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Storage.h"
#include "engine/storage/StorageDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/MoneyHolder.h"
#include "game/progression/SaveKeys.h"
#include "game/ui/UISpawner.h"
#include "game/ui/menus/InventoryItemUI.h"
#include "game/ui/menus/InventoryProperties.h"
#include "game/ui/menus/InventoryScreen.h"
#include "game/ui/menus/LocationsProgressUI.h"
#include "game/ui/menus/MainMenu.h"
#include "game/ui/menus/RotateByInput.h"
#include "game/ui/menus/UpgradePropertyUI.h"
#include "game/ui/menus/UpgradesScreen.h"
#include "game/ui/menus/WeaponModelUI.h"
#include "game/ui/widgets/ProgressStepUI.h"
#include "game/weapons/WeaponData.h"
#include "game/weapons/WeaponsController.h"
#include "game/weapons/WeaponsData.h"
#include "sdk/Haptics.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/game/ui/menus/MenusWorld.h"
#include "tests/support/FailAtEveryWrite.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace
{
using StaticData::SaveKeys;
using UI::InventoryScreen;
using UI::UpgradePropertyUI;
using UI::UpgradesScreen;

// --- location progress ---

class LocationsProgressTest : public MenusWorld
{
protected:
    // Seven templates; 0 is a rocket level and 4 a rifle level, so both
    // have a preview picture.
    void UseSevenLevels()
    {
        // The list is emptied first, so that a template's index in it equals the number i it is
        // built with. The tests' modulo 7 sums rest on that.
        levels->levels.clear();
        for (int i = 0; i < 7; ++i)
        {
            const char* weapon = i == 0 ? "Rocket" : i == 4 ? "Riffle" : "Sniper";
            auto level = content->ParseTemplate(
                fmt::format(R"({{"name": "Level_{}", "components": [{{"type": "LevelSetup", "fields": {{
                    "levelMissions": [{{"botType": "Enemy"}}], "playerWeapon": "{}",
                    "weaponsData": "weapons/WeaponsData.json"}}}}],
                    "children": [{{"name": "Bots", "components": [{{"type": "BotsHolder"}}]}},
                                 {{"name": "PlayerMarker"}}]}})",
                            i, weapon),
                fmt::format("levels/test/Preview_{}.json", i));
            levels->levels.push_back(Engine::TemplateRef<Controls::LevelSetup>{level});
        }
    }
    // Searches below the menu on each call and dereferences the result, so Boot must have run and
    // the menu must be up.
    UI::AdditionalLogic::LocationsProgressUI& Bar()
    {
        return *Menu()->GetSceneObject().GetComponentInChildren<UI::AdditionalLogic::LocationsProgressUI>();
    }
};

// Three things have to agree here: how many steps are lit, which steps carry a picture, and which
// of its two images each picture shows. Steps 0 to 3 are lit because the level being played counts
// as reached.
TEST_F(LocationsProgressTest, LightsThePassedStepsAndPreviewsTheSpecialLevelsFromTheLocationsStart)
{
    UseSevenLevels();
    // The fourth level of the location (place 3), played on template 5:
    // the location began on template 2, so step k shows template (2 + k) % 7.
    Saves().Save(SaveKeys::LevelTextIndex, 4);
    // Place 3 on template 5 gives the start of the location: 5 - 3 = 2. Both indices are stored
    // before Boot so that the menu comes up with them.
    Saves().Save(SaveKeys::LevelDataIndex, 5);
    Boot();
    StepSeconds(0.5f); // the HUD's show animation
    auto& bar = Bar();
    // Fatal on a mismatch, because the loop further down indexes the steps by number, up to 9.
    ASSERT_EQ(bar.Steps().size(), 10u);
    std::string lit;
    for (const auto& step : bar.Steps())
        lit += step->activated->GetSceneObject().IsActiveSelf() ? '#' : '.';
    EXPECT_EQ(lit, "####......");
    EXPECT_EQ(bar.locationName->text, "L0");

    // Template 4 (rifle) sits on steps 2 and 9, template 0 (rocket) on step 5.
    struct Preview
    {
        int step;
        const char* picture;
        bool ahead;
    };
    // Traced: step 2 shows (2 + 2) % 7 = 4, step 5 shows 7 % 7 = 0 and step 9 shows 11 % 7 = 4.
    // Only step 2 lies within the lit steps 0 to 3, so it alone is not ahead.
    const Preview expected[] = {{2, "rifle", false}, {5, "rocket", true}, {9, "rifle", true}};
    ASSERT_EQ(bar.Previews().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(expected[i].step);
        const UI::ProgressStepUI& preview = *bar.Previews()[i];
        // Compares the addresses of the objects, so a right picture hung under the wrong step
        // still fails.
        EXPECT_EQ(&preview.GetTransform().GetParent()->GetSceneObject(),
                  &bar.Steps()[static_cast<std::size_t>(expected[i].step)]->GetSceneObject());
        EXPECT_EQ(preview.activated->sprite, expected[i].picture);
        // The two images exclude each other: a special level still to come shows the activated
        // one, a reached level the deactivated one.
        EXPECT_EQ(preview.activated->GetSceneObject().IsActiveSelf(), expected[i].ahead);
        EXPECT_EQ(preview.deactivated->GetSceneObject().IsActiveSelf(), !expected[i].ahead);
    }
}

// Covers the clamp: text index 3 is place 2, and template 1 lies too near the start of the list to
// go back two. The pictures then fall on steps 0, 4 and 7, which gives rocket, rifle, rocket.
TEST_F(LocationsProgressTest, AtTheStartOfTheListThePreviewsStartAtTheFirstTemplate)
{
    UseSevenLevels();
    Saves().Save(SaveKeys::LevelTextIndex, 3);
    Saves().Save(SaveKeys::LevelDataIndex, 1);
    Boot();
    StepSeconds(0.5f); // the HUD's show animation
    // max(0, 1 - 2) = 0: templates 0..6, then 0, 1, 2 again.
    std::vector<std::string> pictures;
    for (const auto& preview : Bar().Previews())
        pictures.push_back(preview->activated->sprite);
    EXPECT_THAT(pictures, ::testing::ElementsAre("rocket", "rifle", "rocket"));
}

// --- upgrades ---

// The selected sniper with the prices and tables a test needs.
class UpgradesTest : public MenusWorld
{
protected:
    // Puts a changed sniper into slot 0 of the live weapon list. Call it after Boot, when the
    // controller exists, and before the screen opens, so that the rows see the new prices. The
    // returned reference points into the list, so it follows later upgrades but lasts only as long
    // as that element stays in place.
    Weapons::WeaponConfig& UseSniper(const std::function<void(SO::WeaponData&)>& change)
    {
        auto& snipers = *Controls::WeaponsController::Instance->GetItemsByCategory(WeaponCategory::Sniper);
        // Works on a copy of the data, so the changes do not reach other holders of the shared
        // original.
        auto data = std::make_shared<SO::WeaponData>(*snipers[0].data);
        change(*data);
        snipers[0] = Weapons::WeaponConfig(data);
        // The config was just built from plain data, so the upgrades already stored for this
        // weapon have to be read into it again.
        snipers[0].LoadSaves(Saves());
        return snipers[0];
    }
    // Sets both fields that decide between the buy and the ad button. Leaving out byRV also clears
    // a mark the table had before.
    static void Price(SO::UpgradeData& table, float price, bool byRV = false)
    {
        table.price = price;
        table.byRV = byRV;
    }
    // Sets the money before the screen is shown, because the rows pick their button by comparing
    // it with their price. The steps afterwards let the show animation finish, so that taps find
    // the controls in place.
    UpgradesScreen& OpenUpgrades(float money)
    {
        Controls::MoneyHolder::Instance->money = money;
        UI::UISpawner::Instance->ShowUpgradesScreen();
        StepSeconds(0.4f);
        UpgradesScreen* screen = Active<UpgradesScreen>("Upgrades");
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // Throws when no row has the property, which fails the test with a message instead of handing
    // out a null row.
    static UpgradePropertyUI& Row(UpgradesScreen& screen, WeaponProperty property)
    {
        for (const auto& row : screen.upgradeProperties)
            if (row->property == property)
                return *row;
        throw std::runtime_error("no such row");
    }
    // Together with AdShown and DoneShown this reads the state of a row: buy, watch an ad, or
    // completed. Each checks only the object's own active flag, not whether its parents are
    // active.
    static bool BuyShown(const UpgradePropertyUI& row)
    {
        return row.upgradeBtn->GetSceneObject().IsActiveSelf();
    }
    static bool AdShown(const UpgradePropertyUI& row)
    {
        return row.rvUpgradeBtn->GetSceneObject().IsActiveSelf();
    }
    static bool DoneShown(const UpgradePropertyUI& row) { return row.completed->IsActiveSelf(); }
    void TapBuy(UpgradePropertyUI& row) { Tap(row.GetSceneObject(), "Buy"); }
};

// Follows the money through one purchase: 100 covers both 80 and 60, but after the damage upgrade
// 100 - 80 = 20 no longer covers 60. The ammo row must therefore change its button although it was
// not tapped itself.
TEST_F(UpgradesTest, BuyingOneRowLeavesTooLittleForTheNextAndThatRowOffersTheAd)
{
    Boot();
    Weapons::WeaponConfig& sniper = UseSniper(
        [](SO::WeaponData& d)
        {
            Price(d.damageUpgrade, 80);
            Price(d.ammoUpgrade, 60);
            for (SO::UpgradeData* other : {&d.reloadUpgrade, &d.recoilUpgrade, &d.aimUpgrade})
                Price(*other, 1000);
        });
    UpgradesScreen& screen = OpenUpgrades(100);
    UpgradePropertyUI& damage = Row(screen, WeaponProperty::Damage);
    UpgradePropertyUI& ammo = Row(screen, WeaponProperty::Ammo);
    EXPECT_TRUE(BuyShown(damage));
    EXPECT_TRUE(BuyShown(ammo));
    EXPECT_TRUE(AdShown(Row(screen, WeaponProperty::ReloadSpeed))) << "1000 is more than the player has";
    EXPECT_EQ(damage.upgradePriceText->text, "80");
    // Copied by value before the tap, since the upgrade changes this same config in place.
    const float damageBefore = sniper.damage;

    TapBuy(damage);
    EXPECT_FLOAT_EQ(Controls::MoneyHolder::Instance->Money(), 20.0f);
    EXPECT_EQ(screen.moneyCounter->text, "20");
    EXPECT_FLOAT_EQ(sniper.damage, damageBefore + sniper.data->damageUpgrade.rate);
    // The stored value must match the one in memory, so the upgrade is saved by the purchase
    // itself and not at some later point.
    EXPECT_FLOAT_EQ(Saves().Load<Weapons::WeaponSaveData>(sniper.data->saveKey, {}).Damage, sniper.damage);
    EXPECT_TRUE(damage.IsCompleted());
    EXPECT_TRUE(DoneShown(damage));
    EXPECT_FALSE(BuyShown(damage));
    EXPECT_FALSE(AdShown(damage));
    EXPECT_FALSE(damage.rateHolder->IsActiveSelf());
    EXPECT_TRUE(AdShown(ammo)) << "60 is more than the 20 left";
    EXPECT_FALSE(BuyShown(ammo));

    // The row is completed by now, so a second tap on it must neither charge nor upgrade again.
    TapBuy(damage);
    EXPECT_FLOAT_EQ(Controls::MoneyHolder::Instance->Money(), 20.0f) << "one upgrade per row and visit";
}

// The ad mark outranks the price: 10 is easily paid from 10000, yet the row offers the ad. The
// damage row, left at its own price, shows that the mark works per row.
TEST_F(UpgradesTest, ARowMarkedForAdsOffersTheAdEvenWithMoneyEnough)
{
    Boot();
    UseSniper([](SO::WeaponData& d) { Price(d.ammoUpgrade, 10, true); });
    UpgradesScreen& screen = OpenUpgrades(10000);
    EXPECT_TRUE(AdShown(Row(screen, WeaponProperty::Ammo)));
    EXPECT_FALSE(BuyShown(Row(screen, WeaponProperty::Ammo)));
    EXPECT_TRUE(BuyShown(Row(screen, WeaponProperty::Damage)));
    Tap(Row(screen, WeaponProperty::Ammo).GetSceneObject(), "Watch");
    EXPECT_FALSE(Row(screen, WeaponProperty::Ammo).IsCompleted()) << "no toolkit, no ad, no upgrade";
    EXPECT_FLOAT_EQ(Controls::MoneyHolder::Instance->Money(), 10000.0f);
}

// The upgrades are made on the config before the screen opens, so completion has to come from the
// weapon's own state and not from a purchase during this visit.
TEST_F(UpgradesTest, AFullyUpgradedPropertyIsCompletedAtOnce)
{
    Boot();
    Weapons::WeaponConfig& sniper = UseSniper([](SO::WeaponData&) {});
    for (int i = 0; i < sniper.data->damageUpgrade.maxUpgrades; ++i)
        sniper.UpgradeProperty(WeaponProperty::Damage);
    UpgradesScreen& screen = OpenUpgrades(10000);
    EXPECT_TRUE(Row(screen, WeaponProperty::Damage).IsCompleted());
    EXPECT_FALSE(Row(screen, WeaponProperty::Ammo).IsCompleted());
}

// The three categories are shown in turn on the same world, so the fire rate row has to appear for
// the rifle and disappear again for the rocket. The damage row is the control that stays visible
// throughout.
TEST_F(UpgradesTest, OnlyARifleShowsTheFireRateRowAlsoAfterTheInventoryShowedASniper)
{
    Boot();
    auto& weapons = *Controls::WeaponsController::Instance;
    weapons.UnlockItem(WeaponCategory::Riffle, 0);
    struct Case
    {
        WeaponCategory category;
        bool fireRate;
    };
    const Case cases[] = {
        {WeaponCategory::Sniper, false}, {WeaponCategory::Riffle, true}, {WeaponCategory::Rocket, false}};
    // The inventory is opened with the sniper selected and closed again before the first case, so
    // any row state it left behind would show up in the upgrades screen.
    Open<InventoryScreen>("Inventory");
    UI::UISpawner::Instance->HideInventoryScreen();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.category));
        weapons.UnlockItem(c.category, 0);
        weapons.SelectItem(c.category, 0);
        UpgradesScreen& screen = OpenUpgrades(0);
        EXPECT_EQ(Row(screen, WeaponProperty::FireRate).GetSceneObject().IsActiveSelf(), c.fireRate);
        EXPECT_TRUE(Row(screen, WeaponProperty::Damage).GetSceneObject().IsActiveSelf());
        EXPECT_EQ(screen.WeaponConfig(), weapons.GetSelectedWeapon());
        // Hidden without waiting for an animation, so the next round opens the screen anew with
        // the newly selected weapon.
        Module::Ui::UiScreenManager::Instance->HideScreenImmediately("Upgrades");
    }
}

// Closing is also the way on: the screen goes at once, then the main scene is built once more with
// the text index one higher.
TEST_F(UpgradesTest, CloseLeavesForTheNextLevel)
{
    Boot();
    UpgradesScreen& screen = OpenUpgrades(0);
    // Taken before the tap, because only the difference counts. Boot has already raised the
    // counter.
    const int builds = mainBuilds;
    Tap(screen, "SafeArea/Panel/CloseButton");
    EXPECT_FALSE(Shows("Upgrades"));
    // The build is not finished when the tap returns, so the counter and the level index are read
    // only after loading.
    StepUntilLoaded();
    EXPECT_EQ(mainBuilds, builds + 1);
    EXPECT_EQ(Handler().LevelTextIndex(), 2);
}

// A purchase on a real database, cut by a kill at each of its writes.
class PurchaseOnDisk : public UpgradesTest
{
public:
    // The test framework leaves TestBody pure virtual. This empty one allows the class to be
    // created as a plain object inside another test, where only its constructor and destructor run
    // and no SetUp or TearDown.
    void TestBody() override {}

    // Buys the damage upgrade with 500 coins while the write numbered failAt is set to fail, and
    // returns whether that write was reached. The storage is opened on the directory first, so
    // that the saved coins and everything Boot does go to that database.
    bool BuyDamage(const std::filesystem::path& dir, int failAt)
    {
        Engine::Storage::Open(dir);
        Saves().Save(SaveKeys::Coins, 500.0f);
        Boot();
        UpgradesScreen& screen = OpenUpgrades(500.0f);
        // Armed only once the screen is open, so the count covers the writes of the purchase and
        // not those of Boot or of showing the screen.
        Saves().Database().ArmFailPoint(failAt);
        TapBuy(Row(screen, WeaponProperty::Damage));
        const bool hit = Saves().Database().FailPointHit();
        // Set back to 0 after the result was read, so that writes during the teardown of the world
        // are not counted.
        Saves().Database().ArmFailPoint(0);
        return hit;
    }
};

// Runs the purchase again and again, each time cut at another write, and reads the directory
// afterwards like a restarted game. Money and weapon must have changed together or not at all.
TEST(PurchaseOnDiskTest, AKillDuringAPurchaseNeverTakesTheMoneyWithoutTheUpgradeOrGivesItFree)
{
    int cutBefore = 0;
    Testing::FailAtEveryWrite(
        [&](int failAt)
        {
            StorageTest::TempDirectory dir;
            bool hit = false;
            std::string saveKey;
            float price = 0.0f;
            float base = 0.0f;
            {
                // The inner block ends the world's life before the database is opened again, so
                // the checks see what is on disk and not what was in memory. The directory is
                // declared outside and outlives both.
                PurchaseOnDisk world;
                hit = world.BuyDamage(dir.Path(), failAt);
                const auto& sniper =
                    (*Controls::WeaponsController::Instance->GetItemsByCategory(WeaponCategory::Sniper))[0];
                // Copied out of the block, because the sniper belongs to a world that is gone when
                // the values are compared.
                saveKey = sniper.data->saveKey;
                price = sniper.data->damageUpgrade.price;
                base = sniper.data->damage;
            }
            Engine::SaveStore stored(Engine::StorageDatabase::Open(dir.Path()));
            // Starting from 500, the coins count as paid only when exactly the price is missing. A
            // failed load gives 0 and so counts as unpaid.
            const bool paid = stored.Load(SaveKeys::Coins, 0.0f) == 500.0f - price;
            const bool upgraded = stored.Load<Weapons::WeaponSaveData>(saveKey, {}).Damage > base;
            EXPECT_EQ(paid, upgraded) << "paid " << paid << ", upgraded " << upgraded;
            cutBefore += paid ? 0 : 1;
            // Without this, a run in which the tap bought nothing would pass, since unpaid and not
            // upgraded also agree. If no write was cut, the purchase must have gone through.
            EXPECT_TRUE(hit || paid);
            return hit;
        });
    // The global storage was last opened on a temporary directory that no longer exists, so it is
    // reset for the tests that follow.
    Engine::Storage::Reset();
    // Guards against an empty success: at least two runs must have been cut early enough to leave
    // the money untouched.
    EXPECT_GE(cutBefore, 2) << "the money, the weapon and the commit";
}

// --- inventory ---

class InventoryTest : public MenusWorld
{
protected:
    // For tests that need no extra weapons. Those that unlock something call Boot and Open
    // themselves, because the unlock has to happen between the two.
    InventoryScreen& OpenInventory()
    {
        Boot();
        StepSeconds(0.5f); // the HUD's show animation
        return Open<InventoryScreen>("Inventory");
    }
    static UI::ShopPageUI& Page(InventoryScreen& screen, WeaponCategory category)
    {
        for (UI::ShopPageUI& page : screen.pages)
            if (page.category == category)
                return page;
        throw std::runtime_error("no such tab");
    }
    // The index counts the cells of the open page, so the same number means another weapon after
    // TapTab. It is not checked against the size.
    void TapCell(InventoryScreen& screen, int index)
    {
        Tap(screen.CurrentPage()->items[static_cast<std::size_t>(index)]->GetSceneObject(), "");
    }
    void TapTab(InventoryScreen& screen, WeaponCategory category)
    {
        Tap(Page(screen, category).button->GetSceneObject(), "");
    }
    // Returns the first cell whose selection frame is on, or -1 if none is. It reads the picture
    // and not the controller, so tests can tell highlighted from selected.
    static int Highlighted(const InventoryScreen& screen)
    {
        const UI::ShopPageUI& page = *screen.CurrentPage();
        for (std::size_t i = 0; i < page.items.size(); ++i)
            if (page.items[i]->selectedImg->GetSceneObject().IsActiveSelf())
                return static_cast<int>(i);
        return -1;
    }
    Controls::WeaponsController& Weapons() const { return *Controls::WeaponsController::Instance; }
};

// A fresh save owns the first sniper only, so cell 1 is still locked and the rocket tab cannot be
// pressed.
TEST_F(InventoryTest, OpensOnTheSelectedCategoryWithItsWeaponHighlightedAndShown)
{
    InventoryScreen& screen = OpenInventory();
    ASSERT_NE(screen.CurrentPage(), nullptr);
    EXPECT_EQ(screen.CurrentPage()->category, WeaponCategory::Sniper);
    EXPECT_EQ(screen.CurrentPage()->items.size(),
              Weapons().GetItemsByCategory(WeaponCategory::Sniper)->size());
    EXPECT_EQ(Highlighted(screen), 0);
    EXPECT_EQ(screen.properties->categoryText->text, "SNIPERS");
    EXPECT_NE(screen.weaponModel->currentWeapon.Get(), nullptr);
    EXPECT_EQ(screen.weaponModel->currentWeapon->GetSceneObject().GetLayer(),
              Engine::Layers::NameToLayer("UI"));
    EXPECT_FALSE(Page(screen, WeaponCategory::Rocket).button->interactable) << "no rocket owned yet";
    EXPECT_EQ(Page(screen, WeaponCategory::Rocket).icon->sprite, screen.lockedPageImg);
    EXPECT_FALSE(screen.CurrentPage()->items[1]->unlockedCell->IsActiveSelf());
}

// Both taps must be turned away early. The haptics count is the witness: choosing the same weapon
// again would leave the selection equal but could still buzz.
TEST_F(InventoryTest, TappingALockedOrTheHighlightedCellChangesNothing)
{
    InventoryScreen& screen = OpenInventory();
    // Counted after the screen opened, so that only the two taps below can change it.
    const std::size_t haptics = Sdk::Haptics::Played().size();
    TapCell(screen, 1); // locked
    TapCell(screen, 0); // already highlighted
    EXPECT_EQ(Highlighted(screen), 0);
    EXPECT_EQ(Weapons().GetSelectedIndex(WeaponCategory::Sniper), 0);
    EXPECT_EQ(Sdk::Haptics::Played().size(), haptics);
}

// One tap has to reach four places: the highlight, the controller, the save and the model on show.
TEST_F(InventoryTest, TappingAnOwnedCellSelectsItForPlayAndStoresIt)
{
    Boot();
    Weapons().UnlockItem(WeaponCategory::Sniper, 2);
    InventoryScreen& screen = Open<InventoryScreen>("Inventory");
    TapCell(screen, 2);
    EXPECT_EQ(Highlighted(screen), 2);
    EXPECT_EQ(Weapons().GetSelectedIndex(WeaponCategory::Sniper), 2);
    // The fallback of -1 can't be mistaken for the index 2, so a missing save fails.
    EXPECT_EQ(Saves().Load(StaticData::SaveKeys::SelectedSkinKey(WeaponCategory::Sniper), -1), 2);
    EXPECT_EQ(screen.weaponModel->currentWeapon->config,
              &(*Weapons().GetItemsByCategory(WeaponCategory::Sniper))[2]);
}

// Cells exist only for the open tab. Switching destroys the old ones and builds new ones, while
// tapping the open tab must leave them alone.
TEST_F(InventoryTest, AnotherTabRebuildsTheCellsAndTheOpenTabTappedAgainDoesNot)
{
    Boot();
    Weapons().UnlockItem(WeaponCategory::Riffle, 0);
    InventoryScreen& screen = Open<InventoryScreen>("Inventory");
    // Held as a Ref, which reads as null once its object is destroyed. A raw pointer would dangle
    // after the switch.
    const Engine::Ref<UI::InventoryItemUI> sniperCell = screen.CurrentPage()->items[0];

    TapTab(screen, WeaponCategory::Sniper);
    EXPECT_EQ(screen.CurrentPage()->items[0], sniperCell) << "the open tab keeps its cells";

    TapTab(screen, WeaponCategory::Riffle);
    Step();
    EXPECT_EQ(screen.CurrentPage()->category, WeaponCategory::Riffle);
    EXPECT_EQ(sniperCell.Get(), nullptr);
    EXPECT_TRUE(Page(screen, WeaponCategory::Sniper).items.empty());
    EXPECT_EQ(Highlighted(screen), 0);
    EXPECT_EQ(screen.properties->categoryText->text, "RIFLES");
    EXPECT_TRUE(screen.properties->properties[3]->GetSceneObject().IsActiveSelf()) << "a rifle's fire rate";
    EXPECT_EQ(
        Page(screen, WeaponCategory::Riffle).button->GetSceneObject().GetComponent<Engine::Image>()->sprite,
        screen.selectedPageImg);
    EXPECT_EQ(
        Page(screen, WeaponCategory::Sniper).button->GetSceneObject().GetComponent<Engine::Image>()->sprite,
        screen.unselectedPageImg);
    // Looking at a tab and choosing a weapon are separate: the category in play changes only when
    // a cell is tapped.
    EXPECT_EQ(Weapons().SelectedCategory(), WeaponCategory::Sniper) << "opening a tab selects nothing";
}

// The counterpart to the ignored tap on a highlighted cell. Here the cell is highlighted too, but
// its category is not the one in play, so the tap must count.
TEST_F(InventoryTest, TheHighlightedWeaponOfAnotherTabIsTakenIntoPlayByATap)
{
    Boot();
    Weapons().UnlockItem(WeaponCategory::Riffle, 0);
    InventoryScreen& screen = Open<InventoryScreen>("Inventory");
    TapTab(screen, WeaponCategory::Riffle);
    ASSERT_EQ(Highlighted(screen), 0);
    ASSERT_EQ(Weapons().SelectedCategory(), WeaponCategory::Sniper);

    TapCell(screen, 0);
    EXPECT_EQ(Weapons().SelectedCategory(), WeaponCategory::Riffle);
    // The fallback is the old category, so the check passes only if the new one was really stored.
    EXPECT_EQ(Saves().Load(StaticData::SaveKeys::SelectedCategory, WeaponCategory::Sniper),
              WeaponCategory::Riffle);
    EXPECT_EQ(Highlighted(screen), 0);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(screen.CurrentPage()->items[0]->rectTr->GetTransform().GetLocalScale().x, 1.1f);
}

// Selecting a cell scales it from 1.0 to 1.1 and deselecting scales it back. A change that arrives
// while the cell's tween is running is dropped, so the second cell ends large although it was told
// to shrink.
TEST_F(InventoryTest, AChangeWithinTheScaleTweenIsIgnored)
{
    Boot();
    Weapons().UnlockItem(WeaponCategory::Sniper, 1);
    InventoryScreen& screen = Open<InventoryScreen>("Inventory");
    UI::InventoryItemUI& first = *screen.CurrentPage()->items[0];
    StepSeconds(0.2f); // the opening highlight has grown
    const float grown = first.rectTr->GetTransform().GetLocalScale().x;
    EXPECT_FLOAT_EQ(grown, 1.1f);

    TapCell(screen, 1);
    UI::InventoryItemUI& second = *screen.CurrentPage()->items[1];
    second.SwitchSelectState(false); // within 0.12 s of its selection
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(second.rectTr->GetTransform().GetLocalScale().x, 1.1f)
        << "the running tween blocks the new one";
    EXPECT_FLOAT_EQ(first.rectTr->GetTransform().GetLocalScale().x, 1.0f);
}

TEST_F(InventoryTest, ClosingReportsTheMenuClosed)
{
    InventoryScreen& screen = OpenInventory();
    std::vector<bool> reports;
    // Subscribed after the screen opened, so the list holds only the report of the closing.
    auto connection =
        UI::UISpawner::Instance->OnSwitchInventoryMenu.Subscribe([&](bool open) { reports.push_back(open); });
    Tap(screen, "SafeArea/Panel/CloseButton");
    EXPECT_FALSE(Shows("Inventory"));
    EXPECT_THAT(reports, ::testing::ElementsAre(false));
    // The callback writes to a local vector by reference, so it must be cut off before the vector
    // goes out of scope.
    connection.Disconnect();
}

// --- the preview turntable ---

float RotateController_Normalize(float angle)
{
    // Turns an angle from 0 to 360 into a signed one, so that a small turn either way is near
    // zero: 350 becomes -10, while 90 and 180 stay as they are.
    return angle > 180.0f ? angle - 360.0f : angle;
}

// Two drags: the first is let go and the model runs all the way back to zero, the second is caught
// on the way back and must stay put.
TEST_F(InventoryTest, TheModelTurnsWithTheDragAndTurnsBackWhenLetGo)
{
    InventoryScreen& screen = OpenInventory();
    auto& turner = *screen.GetSceneObject().GetComponentInChildren<UI::RotateByInput>();
    Engine::Transform& model = turner.target->GetTransform();
    const glm::vec2 at =
        turner.GetSceneObject().GetComponent<Engine::RectTransform>()->GetScreenRect().Center();
    pointer.Press(at).DragTo(at + glm::vec2(100.0f, 0.0f), 10);
    // Two frames more than the ten of the drag, with the finger still down, so the turn is
    // measured before any way back can begin.
    Step(12);
    EXPECT_GT(std::fabs(RotateController_Normalize(model.GetLocalEulerAngles().y)), 10.0f);
    pointer.Release();
    Step(2);
    EXPECT_TRUE(turner.Returning());
    StepSeconds(UI::RotateByInput::ResetDuration + 0.1f);
    EXPECT_NEAR(RotateController_Normalize(model.GetLocalEulerAngles().y), 0.0f, 0.01f);

    // A touch during the way back stops it where it is.
    pointer.Press(at).DragTo(at + glm::vec2(60.0f, 0.0f), 5).Release();
    // Enough frames for the press, five drag steps and the release, yet few enough that the model
    // is still on its way back. The assertion below confirms it.
    Step(9);
    ASSERT_TRUE(turner.Returning());
    pointer.Press(at);
    Step(2);
    EXPECT_FALSE(turner.Returning());
    const float held = model.GetLocalEulerAngles().y;
    // Time passes with the finger held still. If the way back had only been paused, the angle
    // would have changed by now.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(model.GetLocalEulerAngles().y, held);
    pointer.Release();
    Step();
}
} // namespace
