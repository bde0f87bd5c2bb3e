/*
 * Checks the controller that keeps the player's weapons: building its lists from a catalogue,
 * selecting, unlocking, upgrading, offering rewards and saving. A test calls Create, which loads
 * the saves as it activates the object, then works on the controller and reads the results from
 * it, from the recorded events, from the log or straight from the save store. Calling Create again
 * stands for the next scene: the store lives on while the old controller is destroyed, so what the
 * new one knows must have been saved.
 */
#include "game/weapons/WeaponsController.h"

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "engine/storage/StorageDatabase.h"
#include "game/progression/ProgressStore.h"
#include "game/progression/SaveKeys.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/support/FailAtEveryWrite.h"
#include "tests/support/TestWorld.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Controls::WeaponsController;
using Weapons::WeaponConfig;
using Weapons::WeaponSaveData;
using Keys = StaticData::SaveKeys;

// Builds one catalogue entry whose other stats keep the defaults of WeaponData. The save key names
// the weapon's record in the store, so it has to differ between weapons.
std::shared_ptr<const SO::WeaponData> Weapon(WeaponCategory category, WeaponType type, std::string saveKey)
{
    auto data = std::make_shared<SO::WeaponData>();
    data->category = category;
    data->type = type;
    data->saveKey = std::move(saveKey);
    // One upgrade per property keeps "fully upgraded" a few calls away.
    for (SO::UpgradeData* table : {&data->damageUpgrade, &data->ammoUpgrade, &data->reloadUpgrade,
                                   &data->fireUpgrade, &data->recoilUpgrade, &data->aimUpgrade})
    {
        table->rate = 1.0f;
        table->maxUpgrades = 1;
        table->price = 100.0f;
    }
    // Each upgrade table starts from the weapon's own stat, so a weapon without upgrades keeps its
    // base values and one upgrade at rate 1 adds 1.
    data->damageUpgrade.min = data->damage;
    data->ammoUpgrade.min = static_cast<float>(data->ammoCount);
    data->reloadUpgrade.min = data->reloadSpeed;
    data->fireUpgrade.min = data->fireRate;
    data->recoilUpgrade.min = data->recoilStrength;
    data->aimUpgrade.min = data->aimSpeed;
    return data;
}

// Returns a new catalogue on each call, so a test can change its copy without touching the
// fixture's. The snipers skip Sniper_3 and the two guns share the type Gun_1; the lookup test
// relies on both.
std::shared_ptr<SO::WeaponsData> Catalogue()
{
    auto catalogue = std::make_shared<SO::WeaponsData>();
    catalogue->snipers = {Weapon(WeaponCategory::Sniper, WeaponType::Sniper_1, "S1"),
                          Weapon(WeaponCategory::Sniper, WeaponType::Sniper_2, "S2"),
                          Weapon(WeaponCategory::Sniper, WeaponType::Sniper_4, "S4")};
    catalogue->rockets = {Weapon(WeaponCategory::Rocket, WeaponType::Rocket_1, "R1"),
                          Weapon(WeaponCategory::Rocket, WeaponType::Rocket_2, "R2")};
    catalogue->riffles = {Weapon(WeaponCategory::Riffle, WeaponType::Riffle_1, "A1"),
                          Weapon(WeaponCategory::Riffle, WeaponType::Riffle_2, "A2")};
    catalogue->guns = {Weapon(WeaponCategory::Gun, WeaponType::Gun_1, "G1"),
                       Weapon(WeaponCategory::Gun, WeaponType::Gun_1, "G2")};
    return catalogue;
}

class WeaponsControllerTest : public TestWorld
{
protected:
    // Each test starts with a store in memory and without a controller instance left by the test
    // before.
    WeaponsControllerTest()
    {
        Engine::Storage::OpenInMemory();
        WeaponsController::ResetInstance();
    }
    ~WeaponsControllerTest() override
    {
        // Objects go first, so no controller outlives the store it saves to.
        DestroyAllObjects();
        Engine::Storage::Reset();
    }

    // A fresh controller, as the next load of the level scene makes it. The
    // catalogue is set before creation, as content does.
    WeaponsController& Create(std::shared_ptr<const SO::WeaponsData> data)
    {
        // Destroys the controller of the previous call, so references and weapon pointers taken
        // from it must not be used after this.
        DestroyAllObjects();
        Engine::SceneObject& object = CreateObject("Weapons");
        // The object stays inactive until the catalogue and the subscriptions are in place.
        // Activating it runs the load, and OnLoadedSaves is raised during that, so a later
        // subscription would miss it.
        object.SetActive(false);
        auto* controller = object.AddComponent<WeaponsController>();
        controller->data = std::move(data);
        controller->OnLoadedSaves.Subscribe([this, controller] { loadedSeen.push_back(controller->loaded); });
        controller->OnSelectItem.Subscribe([this](WeaponCategory c, int index)
                                           { selections.emplace_back(c, index); });
        // The load is finished when this returns: tests check `loaded` and the lists without
        // running a frame.
        object.SetActive(true);
        return *controller;
    }
    WeaponsController& Create() { return Create(catalogue); }

    // The shared store. When the engine has a ProgressStore of its own, the controller saves there
    // and this one stays untouched.
    static Engine::SaveStore& Store() { return Engine::Storage::Saves(); }

    std::shared_ptr<SO::WeaponsData> catalogue = Catalogue();
    std::vector<bool> loadedSeen; // `loaded` as each OnLoadedSaves saw it
    // Collects the pairs from every controller a test creates; Create does not clear it.
    std::vector<std::pair<WeaponCategory, int>> selections;
};

TEST_F(WeaponsControllerTest, FirstStartMirrorsTheCatalogue)
{
    WeaponsController& controller = Create();

    EXPECT_EQ(WeaponsController::Instance.Get(), &controller);
    EXPECT_TRUE(controller.loaded);
    EXPECT_EQ(loadedSeen, std::vector<bool>{false}); // raised once, before `loaded` is set
    // Pairs each category with its catalogue list, so the enemies' guns are checked in the same
    // way as the player's three categories.
    const std::pair<WeaponCategory, const std::vector<std::shared_ptr<const SO::WeaponData>>*> lists[] = {
        {WeaponCategory::Sniper, &catalogue->snipers},
        {WeaponCategory::Rocket, &catalogue->rockets},
        {WeaponCategory::Riffle, &catalogue->riffles},
        {WeaponCategory::Gun, &catalogue->guns}};
    for (const auto& [category, entries] : lists)
    {
        SCOPED_TRACE(static_cast<int>(category));
        const std::vector<WeaponConfig>* items = controller.GetItemsByCategory(category);
        ASSERT_NE(items, nullptr);
        ASSERT_EQ(items->size(), entries->size());
        for (std::size_t i = 0; i < items->size(); ++i)
        {
            // Compares pointers: the item must refer to the catalogue's own entry and not to a
            // copy of it.
            EXPECT_EQ((*items)[i].data, (*entries)[i]);
            EXPECT_FALSE((*items)[i].unlocked);
            EXPECT_TRUE((*items)[i].asReward);
        }
        EXPECT_FALSE(controller.HasOpenedCategory(category));
    }
    // 9 lies outside the known categories, and the answer is a null pointer, so callers with an
    // unchecked category must test for it.
    EXPECT_EQ(controller.GetItemsByCategory(static_cast<WeaponCategory>(9)), nullptr);
    EXPECT_EQ(controller.SelectedCategory(), WeaponCategory::Sniper);
    EXPECT_EQ(controller.GetSelectedIndex(WeaponCategory::Sniper), 0);
    EXPECT_EQ(controller.GetSelectedIndex(WeaponCategory::Rocket), 0);
    EXPECT_EQ(controller.GetSelectedIndex(WeaponCategory::Riffle), 0);
    // The enemies' category has no selection, which reads as -1, while each player category starts
    // at index 0.
    EXPECT_EQ(controller.GetSelectedIndex(WeaponCategory::Gun), -1);
    // The first sniper counts as selected even though nothing is unlocked yet.
    EXPECT_EQ(controller.GetSelectedWeapon(), &controller.snipers[0]);

    // What the first sniper level does on its first frame.
    controller.UnlockItem(WeaponCategory::Sniper, 0);
    controller.SelectCategory(WeaponCategory::Sniper);
    EXPECT_TRUE(controller.snipers[0].unlocked);
    EXPECT_TRUE(controller.HasOpenedCategory(WeaponCategory::Sniper));
    EXPECT_FALSE(controller.HasOpenedCategory(WeaponCategory::Rocket));
    EXPECT_FALSE(controller.SelectedIsFullUpgraded());
    EXPECT_EQ(logs.Count(Engine::LogLevel::Warning) + logs.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(WeaponsControllerTest, SelectionWritesOnlyItsOwnKeys)
{
    WeaponsController& controller = Create();

    controller.SelectCategory(WeaponCategory::Rocket);
    // The default passed to Load differs from the expected value, so a key that was never written
    // fails the check.
    EXPECT_EQ(Store().Load(Keys::SelectedCategory, WeaponCategory::Sniper), WeaponCategory::Rocket);
    EXPECT_FALSE(Store().HasKey("RocketSelectedSkin"));

    // Choosing an item writes two keys, the category and that category's own index; the other
    // categories' index keys stay absent.
    controller.SelectItem(WeaponCategory::Riffle, 1);
    EXPECT_EQ(Store().Load(Keys::SelectedCategory, WeaponCategory::Sniper), WeaponCategory::Riffle);
    EXPECT_EQ(Store().Load("RiffleSelectedSkin", -1), 1);
    EXPECT_FALSE(Store().HasKey("SniperSelectedSkin"));
    EXPECT_FALSE(Store().HasKey("RocketSelectedSkin"));
    EXPECT_EQ(controller.GetSelectedWeapon(), &controller.riffles[1]);

    // Switching category brings back the index remembered for it. That is why the events below end
    // with Riffle 1 and not Riffle 0.
    controller.SelectCategory(WeaponCategory::Sniper);
    controller.SelectCategory(WeaponCategory::Riffle);
    EXPECT_EQ(selections, (std::vector<std::pair<WeaponCategory, int>>{{WeaponCategory::Rocket, 0},
                                                                       {WeaponCategory::Riffle, 1},
                                                                       {WeaponCategory::Sniper, 0},
                                                                       {WeaponCategory::Riffle, 1}}));

    // The next scene reads the choice back.
    WeaponsController& next = Create();
    // Only Riffle has a saved index; Sniper has no key and falls back to 0.
    EXPECT_EQ(next.SelectedCategory(), WeaponCategory::Riffle);
    EXPECT_EQ(next.GetSelectedIndex(WeaponCategory::Riffle), 1);
    EXPECT_EQ(next.GetSelectedIndex(WeaponCategory::Sniper), 0);
}

TEST_F(WeaponsControllerTest, SelectionThatNamesNoPlayerWeaponIsRefused)
{
    WeaponsController& controller = Create();
    controller.SelectItem(WeaponCategory::Rocket, 1);
    // Drops the event of the valid selection above, so anything found in the list at the end comes
    // from a refused one.
    selections.clear();

    struct Case
    {
        const char* name;
        WeaponCategory category;
        int index;
        const char* message;
    };
    // There are three snipers, so index 3 is the first one past the end. A category without a name
    // is reported by its number.
    const Case cases[] = {
        {"enemy category", WeaponCategory::Gun, 0, "Gun is not a player category"},
        {"past the end", WeaponCategory::Sniper, 3, "no Sniper weapon 3"},
        {"negative", WeaponCategory::Riffle, -1, "no Riffle weapon -1"},
        {"unknown category", static_cast<WeaponCategory>(7), 0, "7 is not a player category"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clearing per case keeps an earlier warning from satisfying a later check. After the loop
        // the log holds just the warning about category 7, so the Gun warning checked next must
        // come from SelectCategory.
        logs.Clear();
        controller.SelectItem(c.category, c.index);
        EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, c.message));
    }
    controller.SelectCategory(WeaponCategory::Gun);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "Gun is not a player category"));

    // A refused selection leaves everything as it was: no event, the same weapon in memory and the
    // same category in the store.
    EXPECT_TRUE(selections.empty());
    EXPECT_EQ(controller.SelectedCategory(), WeaponCategory::Rocket);
    EXPECT_EQ(controller.GetSelectedWeapon(), &controller.rockets[1]);
    EXPECT_EQ(Store().Load(Keys::SelectedCategory, WeaponCategory::Sniper), WeaponCategory::Rocket);
    EXPECT_FALSE(Store().HasKey("SniperSelectedSkin"));
}

TEST_F(WeaponsControllerTest, SavedSelectionOutsideTheCatalogueFallsBackWithoutLosingIt)
{
    // Two bad values and a good one: Gun cannot be selected, sniper 5 is beyond the last index 2,
    // and rocket 1 exists.
    Store().Save(Keys::SelectedCategory, WeaponCategory::Gun);
    Store().Save("SniperSelectedSkin", 5);
    Store().Save("RocketSelectedSkin", 1);

    WeaponsController& controller = Create();
    // Each saved value is judged by itself. The bad category falls back to Sniper and the bad
    // sniper index to 0, while the valid rocket index is kept.
    EXPECT_EQ(controller.SelectedCategory(), WeaponCategory::Sniper);
    EXPECT_EQ(controller.GetSelectedIndex(WeaponCategory::Sniper), 0);
    EXPECT_EQ(controller.GetSelectedIndex(WeaponCategory::Rocket), 1);
    EXPECT_EQ(controller.GetSelectedWeapon(), &controller.snipers[0]);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "saved category Gun"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "saved Sniper weapon 5"));
    // Nothing is rewritten until the player chooses again.
    EXPECT_EQ(Store().Load("SniperSelectedSkin", 0), 5);
}

TEST_F(WeaponsControllerTest, NextLockedRewardGoesSnipersRocketsRifles)
{
    WeaponsController& controller = Create();
    controller.UnlockItem(WeaponCategory::Sniper, 0);

    // Each step takes the weapon offered, as the win reward or the chest room would.
    std::vector<const WeaponConfig*> offered;
    // The loop ends because each weapon offered is withdrawn as a reward. Without that,
    // GetNextLocked would return the same weapon again and the loop would not finish.
    while (WeaponConfig* next = controller.GetNextLocked())
    {
        offered.push_back(next);
        next->DisableAsReward();
    }
    // Sniper 0 is owned, which leaves 2 snipers, 2 rockets and 2 rifles. The pointers are
    // compared, so these must be the controller's own items.
    EXPECT_EQ(offered, (std::vector<const WeaponConfig*>{&controller.snipers[1], &controller.snipers[2],
                                                         &controller.rockets[0], &controller.rockets[1],
                                                         &controller.riffles[0], &controller.riffles[1]}));
}

TEST_F(WeaponsControllerTest, NextLockedSkipsOwnedAndPromisedWeapons)
{
    WeaponsController& controller = Create();
    controller.UnlockItem(WeaponCategory::Sniper, 0);
    EXPECT_EQ(controller.GetNextLocked(), &controller.snipers[1]);

    // Sniper 1 is withdrawn as a reward but still locked, and sniper 2 is unlocked. Either is
    // enough to be passed over, so the offer moves on to the rockets.
    controller.snipers[1].DisableAsReward();
    controller.UnlockItem(controller.snipers[2]);
    EXPECT_EQ(controller.GetNextLocked(), &controller.rockets[0]);

    for (WeaponCategory category : {WeaponCategory::Rocket, WeaponCategory::Riffle})
        for (int i = 0; i < static_cast<int>(controller.GetItemsByCategory(category)->size()); ++i)
            controller.UnlockItem(category, i);
    // The enemies' weapons are never offered.
    EXPECT_EQ(controller.GetNextLocked(), nullptr);
}

TEST_F(WeaponsControllerTest, LookupByTypeSearchesTheTypesCategory)
{
    WeaponsController& controller = Create();
    EXPECT_EQ(controller.GetItemByType(WeaponType::Sniper_2), &controller.snipers[1]);
    EXPECT_EQ(controller.GetItemByType(WeaponType::Riffle_2), &controller.riffles[1]);
    // Both guns have this type; the first in the list is returned.
    EXPECT_EQ(controller.GetItemByType(WeaponType::Gun_1), &controller.guns[0]);
    // Types in no category row are looked for among the snipers.
    EXPECT_EQ(controller.GetItemByType(WeaponType::Sniper_4), &controller.snipers[2]);
    // Null comes about in two ways: Rocket_4 is looked for among the snipers, where it is absent,
    // and Sniper_3 is in no list of this catalogue.
    EXPECT_EQ(controller.GetItemByType(WeaponType::Rocket_4), nullptr);
    EXPECT_EQ(controller.GetItemByType(WeaponType::Sniper_3), nullptr);

    // Puts Rocket_4 in both lists. Getting the sniper entry shows that the rockets are not
    // searched for this type.
    auto withRocket4 = Catalogue();
    withRocket4->rockets.push_back(Weapon(WeaponCategory::Rocket, WeaponType::Rocket_4, "R4"));
    withRocket4->snipers.push_back(Weapon(WeaponCategory::Sniper, WeaponType::Rocket_4, "S5"));
    WeaponsController& other = Create(withRocket4);
    EXPECT_EQ(other.GetItemByType(WeaponType::Rocket_4), &other.snipers[3]);
}

TEST_F(WeaponsControllerTest, EveryPlayerWeaponRecordSurvivesTheNextScene)
{
    WeaponsController& controller = Create();
    // UpgradeWeapon takes no weapon and works on the selected one, so the rocket has to be
    // selected before it is upgraded.
    controller.SelectItem(WeaponCategory::Rocket, 1);
    controller.UnlockItem(WeaponCategory::Rocket, 1);
    controller.UpgradeWeapon(WeaponProperty::Damage);
    controller.UpgradeWeapon(WeaponProperty::Ammo);
    controller.UnlockItem(WeaponCategory::Riffle, 0);
    controller.snipers[2].DisableAsReward();
    controller.guns[0].unlocked = true; // run-time only: enemy weapons are never saved

    // The values are copied out because the next Create destroys the controller they come from.
    std::vector<std::pair<std::string, WeaponSaveData>> before;
    for (WeaponCategory category : {WeaponCategory::Sniper, WeaponCategory::Rocket, WeaponCategory::Riffle})
        for (const WeaponConfig& config : *controller.GetItemsByCategory(category))
            before.emplace_back(config.data->saveKey,
                                WeaponSaveData{config.unlocked, config.asReward, config.damage,
                                               config.ammoCount,
                                               config.GetPropertyValue(WeaponProperty::ReloadSpeed),
                                               config.GetPropertyValue(WeaponProperty::FireRate),
                                               config.GetPropertyValue(WeaponProperty::RecoilStrength),
                                               config.GetPropertyValue(WeaponProperty::AimSpeed)});
    // One upgrade adds 1 to each: damage goes from 10 to 11 and ammunition from 4 to 5.
    EXPECT_FLOAT_EQ(controller.rockets[1].damage, 11.0f);
    EXPECT_EQ(controller.rockets[1].ammoCount, 5);

    WeaponsController& next = Create();
    // Both loops walk the categories and items in the same order, so position `i` pairs each
    // reloaded weapon with its earlier record.
    std::size_t i = 0;
    for (WeaponCategory category : {WeaponCategory::Sniper, WeaponCategory::Rocket, WeaponCategory::Riffle})
        for (const WeaponConfig& config : *next.GetItemsByCategory(category))
        {
            SCOPED_TRACE(config.data->saveKey);
            const WeaponSaveData& expected = before[i++].second;
            EXPECT_EQ(config.unlocked, expected.Unlocked);
            EXPECT_EQ(config.asReward, expected.asReward);
            // Compared exactly, not within a tolerance: a stat must come back from the store as
            // the very value that was saved.
            EXPECT_EQ(config.damage, expected.Damage);
            EXPECT_EQ(config.ammoCount, expected.AmmoCount);
            EXPECT_EQ(config.GetPropertyValue(WeaponProperty::ReloadSpeed), expected.ReloadDuration);
            EXPECT_EQ(config.GetPropertyValue(WeaponProperty::FireRate), expected.FireRate);
            EXPECT_EQ(config.GetPropertyValue(WeaponProperty::RecoilStrength), expected.RecoilStrength);
            EXPECT_EQ(config.GetPropertyValue(WeaponProperty::AimSpeed), expected.AimSpeed);
        }
    EXPECT_FALSE(next.guns[0].unlocked);
    EXPECT_FALSE(Store().HasKey("G1"));
    EXPECT_FALSE(Store().HasKey("G2"));
    // Whether a category is open follows from the saved unlock of rifle 0; nothing was unlocked in
    // this controller.
    EXPECT_TRUE(next.HasOpenedCategory(WeaponCategory::Riffle));
}

TEST_F(WeaponsControllerTest, SelectedWeaponFullyUpgraded)
{
    WeaponsController& controller = Create();
    controller.SelectItem(WeaponCategory::Riffle, 0);
    // One upgrade fills each property, so five calls leave exactly one of the six open.
    for (WeaponProperty property : {WeaponProperty::Damage, WeaponProperty::Ammo, WeaponProperty::ReloadSpeed,
                                    WeaponProperty::RecoilStrength, WeaponProperty::AimSpeed})
        controller.UpgradeWeapon(property);
    EXPECT_FALSE(controller.SelectedIsFullUpgraded()); // a rifle still has its fire rate
    controller.UpgradeWeapon(WeaponProperty::FireRate);
    EXPECT_TRUE(controller.SelectedIsFullUpgraded());
    // The upgrades went to the selected rifle alone; its neighbour in the same list is unchanged.
    EXPECT_TRUE(controller.riffles[0].FullUpgraded());
    EXPECT_FALSE(controller.riffles[1].FullUpgraded());
}

TEST_F(WeaponsControllerTest, MissingCatalogueLeavesEmptyListsAndNoWeapon)
{
    WeaponsController& controller = Create(nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "no weapon catalogue"));
    // Loading still completes, so code that waits for `loaded` is not left waiting when there is
    // no catalogue.
    EXPECT_TRUE(controller.loaded);
    EXPECT_TRUE(controller.snipers.empty());
    EXPECT_EQ(controller.GetSelectedWeapon(), nullptr);
    EXPECT_FALSE(controller.SelectedIsFullUpgraded());
    EXPECT_EQ(controller.GetNextLocked(), nullptr);
    // There is no selected weapon to upgrade, and the call has to return all the same. The unlock
    // after it is refused with a warning.
    controller.UpgradeWeapon(WeaponProperty::Damage);
    controller.UnlockItem(WeaponCategory::Sniper, 0);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "no Sniper weapon 0 to unlock"));
}

TEST_F(WeaponsControllerTest, EngineWithAStoreOfItsOwnKeepsEverySaveThere)
{
    // The engine's own store and the record in it must exist before Create, since the controller
    // reads its saves as it is activated.
    auto* own = &engine.AddSystem<Controls::ProgressStore>(Engine::FramePhase::Input);
    // The fields are unlocked, offered as reward, damage, ammunition, reload, fire rate, recoil
    // and aim speed, in that order.
    own->Store().Save("S2", WeaponSaveData{true, false, 10, 4, 400, 750, 590, 0.25f});
    WeaponsController& controller = Create();
    EXPECT_TRUE(controller.snipers[1].unlocked);

    controller.SelectItem(WeaponCategory::Rocket, 1);
    controller.UnlockItem(WeaponCategory::Rocket, 1);
    EXPECT_EQ(own->Store().Load("RocketSelectedSkin", 0), 1);
    EXPECT_TRUE(own->Store().Load("R2", WeaponSaveData{}).Unlocked);
    // The shared store must stay empty of these keys, or progress would be split between two
    // stores.
    EXPECT_FALSE(Store().HasKey("RocketSelectedSkin"));
    EXPECT_FALSE(Store().HasKey("R2"));
}

TEST_F(WeaponsControllerTest, SharedSaveKeyIsReported)
{
    auto shared = Catalogue();
    // Gives the second rifle the key of the second sniper. One key holds one record, so the two
    // weapons could not be saved apart.
    shared->riffles[1] = Weapon(WeaponCategory::Riffle, WeaponType::Riffle_2, "S2");
    Create(shared);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "\"S2\" is used by more than one weapon"));
}

TEST_F(WeaponsControllerTest, ASelectionSurvivesAKillAtAnyOfItsWritesWholeOrNotAtAll)
{
    // The callback gets the number of the write to fail and returns whether the selection reached
    // it.
    const int writes = Testing::FailAtEveryWrite(
        [this](int failAt)
        {
            // A new directory on disk for each run, so nothing an earlier run stored can pass for
            // this one's result.
            StorageTest::TempDirectory dir;
            Engine::Storage::Open(dir.Path());
            // Created before the fail point is armed, so the writes counted are those of
            // SelectItem and not those of loading.
            WeaponsController& controller = Create();
            Store().Database().ArmFailPoint(failAt);
            controller.SelectItem(WeaponCategory::Riffle, 1);
            const bool hit = Store().Database().FailPointHit();
            // Opens the directory a second time, so the check sees what reached the disk and not
            // what the first store holds in memory.
            Engine::SaveStore stored(Engine::StorageDatabase::Open(dir.Path()));
            // Counts how many of the two keys hold the new choice. Both defaults differ from it,
            // so a missing key counts as 0.
            const int selected =
                int(stored.Load(Keys::SelectedCategory, WeaponCategory::Sniper) == WeaponCategory::Riffle) +
                int(stored.Load("RiffleSelectedSkin", 0) == 1);
            // After a failed write neither key may have changed, and after a full run both must
            // have. A sum of 1 would be a category saved without its weapon.
            EXPECT_EQ(selected, hit ? 0 : 2);
            return hit;
        });
    EXPECT_EQ(writes, 3) << "the category, its weapon and the commit";
}
} // namespace
