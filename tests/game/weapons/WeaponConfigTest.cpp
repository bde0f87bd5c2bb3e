/*
 * Checks how a weapon's stored values, upgrade levels, prices and gameplay values follow from its
 * catalogue data and its save record. The level is not stored: it is worked out from the current
 * value as (value - min) / rate, and price, ratio and the right to upgrade all depend on it. A
 * config is built from the data, then bound to a store with LoadSaves, and from then on each
 * change is written under the weapon's save key. Changes made before that call stay in memory and
 * log a warning, so tests that upgrade load first.
 */
#include "game/weapons/WeaponConfig.h"

#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Weapons::WeaponConfig;
using Weapons::WeaponSaveData;

// The loops below take their properties from here, so a new property that is not added goes
// unchecked without any failure.
constexpr WeaponProperty AllProperties[] = {WeaponProperty::Damage,         WeaponProperty::Ammo,
                                            WeaponProperty::ReloadSpeed,    WeaponProperty::FireRate,
                                            WeaponProperty::RecoilStrength, WeaponProperty::AimSpeed};

// After n upgrades a value is min + n x rate, up to maxUpgrades: Table(10, 0.3, 3) ends at 10.9.
// The price given is that of the first upgrade.
SO::UpgradeData Table(float min, float rate, int maxUpgrades, float price = 100.0f, bool byRV = false)
{
    SO::UpgradeData table;
    table.min = min;
    table.rate = rate;
    table.maxUpgrades = maxUpgrades;
    table.price = price;
    table.byRV = byRV;
    return table;
}

// A weapon whose tables start at its base values, as content keeps them.
// The rates are deliberately awkward in binary (0.3, 0.05) so that level
// arithmetic is tested off exact values.
std::shared_ptr<SO::WeaponData> MakeData(WeaponCategory category = WeaponCategory::Sniper)
{
    auto data = std::make_shared<SO::WeaponData>();
    data->saveKey = "Weapon_Test";
    data->category = category;
    data->damage = 10.0f;
    data->ammoCount = 4;
    data->reloadSpeed = 400.0f;
    data->fireRate = 750.0f;
    data->recoilStrength = 590.0f;
    data->aimSpeed = 0.25f;
    // The recoil a weapon has with no upgrades, then with all of them: RecoilStrength() goes from
    // 1.5 down to 0 while the raw value climbs from 590 to 740.
    data->recoilLimits = {1.5f, 0.0f};
    data->damageUpgrade = Table(10.0f, 0.3f, 3);
    data->ammoUpgrade = Table(4.0f, 1.0f, 2, 150.0f);
    data->reloadUpgrade = Table(400.0f, 40.0f, 5, 120.0f);
    data->fireUpgrade = Table(750.0f, 25.0f, 4, 200.0f);
    data->recoilUpgrade = Table(590.0f, 30.0f, 5, 100.0f);
    // The one table with byRV set, so GetUpgradeBYRV can be seen to answer per property.
    data->aimUpgrade = Table(0.25f, 0.05f, 4, 150.0f, true);
    return data;
}

// Buys as many upgrades as the table allows, so it ends exactly at the limit only when the config
// starts at level 0. The property must be a real one, because the table pointer is used without a
// null check.
void UpgradeFully(WeaponConfig& config, WeaponProperty property)
{
    for (int i = 0; i < config.GetUpgradeData(property)->maxUpgrades; ++i)
        config.UpgradeProperty(property);
}

// Each test gets a new store and log. Nearly all weapons here share the key "Weapon_Test", so a
// record left by one test would change the start of the next.
class WeaponConfigTest : public ::testing::Test
{
protected:
    Engine::LogCapture logs;
    Engine::SaveStore store;
};

TEST_F(WeaponConfigTest, FreshWeaponStartsAtItsBaseValues)
{
    auto data = MakeData();
    data->unlocked = true;
    WeaponConfig config(data);

    EXPECT_TRUE(config.unlocked);
    EXPECT_TRUE(config.asReward);
    EXPECT_EQ(config.data, data);
    EXPECT_FLOAT_EQ(config.GetPropertyValue(WeaponProperty::Damage), 10.0f);
    EXPECT_FLOAT_EQ(config.GetPropertyValue(WeaponProperty::Ammo), 4.0f);
    EXPECT_FLOAT_EQ(config.GetPropertyValue(WeaponProperty::ReloadSpeed), 400.0f);
    EXPECT_FLOAT_EQ(config.GetPropertyValue(WeaponProperty::FireRate), 750.0f);
    EXPECT_FLOAT_EQ(config.GetPropertyValue(WeaponProperty::RecoilStrength), 590.0f);
    EXPECT_FLOAT_EQ(config.GetPropertyValue(WeaponProperty::AimSpeed), 0.25f);
    for (WeaponProperty property : AllProperties)
    {
        SCOPED_TRACE(static_cast<int>(property));
        EXPECT_FLOAT_EQ(config.GetUpgradeRatio(property), 0.0f);
        EXPECT_TRUE(config.CanUpgrade(property));
    }
    // Gameplay values come from the upgrade ratio, not straight from the raw numbers. At ratio 0 a
    // raw reload speed of 400 gives 3 seconds; at ratio 1, a raw 600, it gives 1.
    EXPECT_FLOAT_EQ(config.ReloadDuration(), 3.0f);
    EXPECT_FLOAT_EQ(config.FireRate(), 0.17f);
    EXPECT_FLOAT_EQ(config.AimSpeed(), 0.25f);
    EXPECT_FLOAT_EQ(config.RecoilStrength(), 1.5f);
    EXPECT_FALSE(config.FullUpgraded());
    EXPECT_TRUE(config.GetUpgradeBYRV(WeaponProperty::AimSpeed));
    EXPECT_FALSE(config.GetUpgradeBYRV(WeaponProperty::Damage));
    EXPECT_FLOAT_EQ(config.GetUpgradeRate(WeaponProperty::Damage), 0.3f);
}

TEST_F(WeaponConfigTest, EachUpgradeCostsAQuarterMoreThanTheLast)
{
    auto data = MakeData();
    data->reloadUpgrade = Table(400.0f, 40.0f, 8, 100.0f);
    WeaponConfig config(data);
    config.LoadSaves(store);

    // Rounding down happens only on the price shown, never on the running product: 100 x 1.25^4 is
    // 244.14, shown as 244. Growing the rounded 195 instead would give 243.75, shown as 243.
    const std::vector<float> prices{100, 125, 156, 195, 244, 305, 381, 476};
    for (std::size_t level = 0; level < prices.size(); ++level)
    {
        SCOPED_TRACE(level);
        EXPECT_FLOAT_EQ(config.GetUpgradePrice(WeaponProperty::ReloadSpeed), prices[level]);
        config.UpgradeProperty(WeaponProperty::ReloadSpeed);
    }
}

TEST_F(WeaponConfigTest, FractionalRatesStillCountWholeLevels)
{
    // 10 + 3 x 0.3 is 10.9, and (10.9 - 10) / 0.3 lands just below 3 in
    // floats: counted as is, it would offer a fourth upgrade and undercut
    // the third upgrade's price.
    struct Case
    {
        const char* name;
        float min;
        float rate;
        int maxUpgrades;
        float price;
    };
    const Case cases[] = {
        {"tenths", 10.0f, 0.3f, 3, 128.0f},
        {"hundredths", 0.25f, 0.05f, 4, 128.0f},
        {"large", 590.0f, 30.0f, 5, 128.0f},
        {"awkward", 1.1f, 0.7f, 7, 128.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto data = MakeData();
        // The base value has to equal the table's min, or the weapon would not start at level 0.
        data->damage = c.min;
        data->damageUpgrade = Table(c.min, c.rate, c.maxUpgrades, c.price);
        // A new store per case: the cases share one save key, and the next would otherwise load
        // the upgraded damage of the last.
        Engine::SaveStore fresh;
        WeaponConfig config(data);
        config.LoadSaves(fresh);
        float expectedPrice = c.price;
        for (int level = 0; level < c.maxUpgrades; ++level)
        {
            EXPECT_TRUE(config.CanUpgrade(WeaponProperty::Damage)) << "level " << level;
            EXPECT_FLOAT_EQ(config.GetUpgradePrice(WeaponProperty::Damage), std::floor(expectedPrice))
                << "level " << level;
            config.UpgradeProperty(WeaponProperty::Damage);
            // Kept unrounded between levels. From 128 the products stay exact in binary (160, 200,
            // 250, 312.5, ...), so the floor above never has to deal with a rounding error in the
            // expected value.
            expectedPrice *= 1.25f;
        }
        EXPECT_FALSE(config.CanUpgrade(WeaponProperty::Damage));
        EXPECT_FLOAT_EQ(config.GetUpgradeRatio(WeaponProperty::Damage), 1.0f);
    }
}

TEST_F(WeaponConfigTest, FullyUpgradedPropertyReachesItsLimit)
{
    struct Case
    {
        WeaponProperty property;
        float (WeaponConfig::*derived)() const; // null: no gameplay value
        float limit;
    };
    const Case cases[] = {
        {WeaponProperty::Damage, nullptr, 0.0f},
        {WeaponProperty::Ammo, nullptr, 0.0f},
        {WeaponProperty::ReloadSpeed, &WeaponConfig::ReloadDuration, 1.0f},
        {WeaponProperty::FireRate, &WeaponConfig::FireRate, 0.1f},
        {WeaponProperty::AimSpeed, &WeaponConfig::AimSpeed, 0.2f},
        {WeaponProperty::RecoilStrength, &WeaponConfig::RecoilStrength, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.property));
        Engine::SaveStore fresh;
        WeaponConfig config(MakeData());
        config.LoadSaves(fresh);
        const int maxUpgrades = config.GetUpgradeData(c.property)->maxUpgrades;
        // The first upgrade is bought apart from the rest to see a ratio strictly between 0 and 1.
        // That needs a table of at least two steps; ammo, the shortest, gives 1 / 2.
        config.UpgradeProperty(c.property);
        EXPECT_GT(config.GetUpgradeRatio(c.property), 0.0f);
        EXPECT_LT(config.GetUpgradeRatio(c.property), 1.0f);
        for (int i = 1; i < maxUpgrades; ++i)
        {
            EXPECT_TRUE(config.CanUpgrade(c.property));
            config.UpgradeProperty(c.property);
        }
        EXPECT_FALSE(config.CanUpgrade(c.property));
        EXPECT_FLOAT_EQ(config.GetUpgradeRatio(c.property), 1.0f);
        if (c.derived)
        {
            // An absolute tolerance, because the recoil limit is 0 and a comparison by float steps
            // would reject even a tiny remainder there.
            EXPECT_NEAR((config.*c.derived)(), c.limit, 1e-6f);
        }
    }
}

TEST_F(WeaponConfigTest, FractionalAmmoRateIsCutOffNotRounded)
{
    auto data = MakeData();
    data->ammoUpgrade = Table(4.0f, 1.5f, 4);
    WeaponConfig config(data);
    config.LoadSaves(store);

    // The fraction is dropped at each upgrade and does not carry over: 4 + 1.5 is kept as 5, then
    // 5 + 1.5 as 6. Carrying it would give 5, 7, 8, 10.
    const std::vector<int> magazines{5, 6, 7, 8};
    for (int expected : magazines)
    {
        config.UpgradeProperty(WeaponProperty::Ammo);
        EXPECT_EQ(config.ammoCount, expected);
    }
}

TEST_F(WeaponConfigTest, FireRateOnlyCountsForContinuousWeapons)
{
    struct Case
    {
        WeaponCategory category;
        bool fullWithoutFireRate;
    };
    for (const Case& c : {Case{WeaponCategory::Sniper, true}, Case{WeaponCategory::Rocket, true},
                          Case{WeaponCategory::Riffle, false}})
    {
        SCOPED_TRACE(static_cast<int>(c.category));
        Engine::SaveStore fresh;
        WeaponConfig config(MakeData(c.category));
        config.LoadSaves(fresh);
        for (WeaponProperty property : AllProperties)
        {
            if (property == WeaponProperty::FireRate)
                continue;
            // Holds on every pass, since the property about to be upgraded is still at level 0.
            EXPECT_FALSE(config.FullUpgraded());
            UpgradeFully(config, property);
        }
        EXPECT_EQ(config.FullUpgraded(), c.fullWithoutFireRate);
        // A sniper or rocket launcher can still buy fire rate after it counts as full, and must go
        // on counting as full.
        UpgradeFully(config, WeaponProperty::FireRate);
        EXPECT_TRUE(config.FullUpgraded());
    }
}

TEST_F(WeaponConfigTest, EveryChangeIsSavedAndReadBackByTheNextScene)
{
    auto data = MakeData();
    {
        // This scope ends the first config, so whatever the second one knows can only have come
        // from the store.
        WeaponConfig config(data);
        config.LoadSaves(store);
        EXPECT_FALSE(store.HasKey("Weapon_Test")); // loading alone writes nothing
        config.Unlock();
        config.DisableAsReward();
        for (WeaponProperty property : AllProperties)
            config.UpgradeProperty(property);
    }

    WeaponConfig reloaded(data);
    reloaded.LoadSaves(store);
    // Each number is the base value plus one rate: 10 + 0.3, 4 + 1, 400 + 40, 750 + 25, 590 + 30
    // and 0.25 + 0.05.
    const WeaponSaveData expected{true, false, 10.3f, 5, 440.0f, 775.0f, 620.0f, 0.3f};
    EXPECT_EQ(store.Load("Weapon_Test", WeaponSaveData{}), expected);
    EXPECT_TRUE(reloaded.unlocked);
    EXPECT_FALSE(reloaded.asReward);
    for (WeaponProperty property : AllProperties)
    {
        SCOPED_TRACE(static_cast<int>(property));
        // One upgrade bought: the second costs a quarter more than the first.
        EXPECT_FLOAT_EQ(reloaded.GetUpgradePrice(property),
                        std::floor(reloaded.GetUpgradeData(property)->price * 1.25f));
    }
    EXPECT_EQ(logs.Count(Engine::LogLevel::Warning), 0u);
}

TEST_F(WeaponConfigTest, AbsentRecordReadsTheCatalogueState)
{
    auto data = MakeData();
    data->unlocked = true;
    WeaponConfig config(data);
    // With no record to read, the catalogue's `unlocked` has to survive; a load that filled in
    // blank save data would lock the weapon again.
    config.LoadSaves(store);
    EXPECT_TRUE(config.unlocked);
    EXPECT_TRUE(config.asReward);
    EXPECT_FLOAT_EQ(config.damage, 10.0f);
    EXPECT_EQ(config.ammoCount, 4);
    EXPECT_FLOAT_EQ(config.ReloadDuration(), 3.0f);
}

TEST_F(WeaponConfigTest, RewardDeclinedThenWonStaysOutOfTheRewardPool)
{
    WeaponConfig config(MakeData());
    config.LoadSaves(store);
    config.DisableAsReward();
    // Unlocking must not put the weapon back among the rewards, neither in memory nor in the
    // record.
    config.Unlock();
    EXPECT_TRUE(config.unlocked);
    EXPECT_FALSE(config.asReward);
    EXPECT_FALSE(store.Load("Weapon_Test", WeaponSaveData{}).asReward);
}

TEST_F(WeaponConfigTest, RecordFromAnOlderCatalogueKeepsItsFractionalLevel)
{
    // The damage table used to step by 0.2; now it steps by 0.3.
    store.Save("Weapon_Test", WeaponSaveData{true, true, 10.15f, 4, 400.0f, 750.0f, 590.0f, 0.25f});
    WeaponConfig config(MakeData());
    config.LoadSaves(store);
    EXPECT_FLOAT_EQ(config.damage, 10.15f);
    EXPECT_TRUE(config.CanUpgrade(WeaponProperty::Damage));
    // The level is (10.15 - 10) / 0.3 = 0.5, so the price is 100 x 1.25^0.5 = 111.8, shown as 111.
    // Snapping to whole levels may only absorb float error, not a true half level.
    EXPECT_FLOAT_EQ(config.GetUpgradePrice(WeaponProperty::Damage),
                    std::floor(std::pow(1.25f, 0.5f) * 100.0f));
}

TEST_F(WeaponConfigTest, ChangeBeforeLoadingIsReportedAndNotSaved)
{
    WeaponConfig enemyGun(MakeData(WeaponCategory::Gun));
    // No LoadSaves call came first: the unlock takes effect in memory, nothing is written, and the
    // warning names the save key.
    enemyGun.Unlock();
    EXPECT_TRUE(enemyGun.unlocked);
    EXPECT_FALSE(store.HasKey("Weapon_Test"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "Weapon_Test"));
}

TEST_F(WeaponConfigTest, ValueOutsideTheEnumerationIsNeutral)
{
    WeaponConfig config(MakeData());
    // Loaded on purpose, so that the missing record at the end is due to the unknown property and
    // not to a missing store.
    config.LoadSaves(store);
    const auto unknown = static_cast<WeaponProperty>(42);
    EXPECT_FLOAT_EQ(config.GetPropertyValue(unknown), 0.0f);
    EXPECT_EQ(config.GetUpgradeData(unknown), nullptr);
    EXPECT_FLOAT_EQ(config.GetUpgradeRate(unknown), 0.0f);
    EXPECT_FALSE(config.GetUpgradeBYRV(unknown));
    EXPECT_FALSE(config.CanUpgrade(unknown));
    EXPECT_FLOAT_EQ(config.GetUpgradeRatio(unknown), 0.0f);
    EXPECT_FLOAT_EQ(config.GetUpgradePrice(unknown), 0.0f);
    config.UpgradeProperty(unknown);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "unknown property 42"));
    EXPECT_FALSE(store.HasKey("Weapon_Test"));
}

TEST_F(WeaponConfigTest, TableWithoutAStepOffersNothing)
{
    auto data = MakeData();
    // With a rate of 0 the level would be 0 / 0. The step count of 3 must not make an upgrade
    // available, and the price must not turn into NaN or infinity.
    data->damageUpgrade = Table(10.0f, 0.0f, 3);
    WeaponConfig config(data);
    EXPECT_FALSE(config.CanUpgrade(WeaponProperty::Damage));
    EXPECT_TRUE(std::isfinite(config.GetUpgradePrice(WeaponProperty::Damage)));
}

TEST_F(WeaponConfigTest, MissingCatalogueEntryIsReportedAndStaysSafe)
{
    WeaponConfig config(nullptr);
    // A null entry is replaced by a placeholder, so code that reads `data` needs no null check.
    // The test stops here if that fails.
    ASSERT_NE(config.data, nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "no catalogue entry"));
    EXPECT_FALSE(config.unlocked);

    config.LoadSaves(store); // the placeholder has no save key
    EXPECT_FALSE(config.IsLoaded());
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "has no saveKey"));
}
} // namespace
