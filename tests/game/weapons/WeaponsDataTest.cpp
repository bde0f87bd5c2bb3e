/*
 * Checks the weapon catalogue at two depths. The plain tests call the static category tables and a
 * small hand-built WeaponsData, so they need no content on disk. The fixture tests load the
 * shipped JSON anew for each test, after both layers have registered their types, and walk its
 * four weapon lists. The last of them also feeds catalogue entries through WeaponConfig, tying the
 * upgrade tables to the values a player starts and ends with.
 */
#include "game/weapons/WeaponsData.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/TypeRegistry.h"
#include "game/GameTypes.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "game/weapons/WeaponConfig.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace
{
using SO::WeaponsData;

TEST(WeaponsDataTest, FiringFamiliesNeverOverlapAndLeaveOutEnemyWeapons)
{
    // Overlap is tested apart from the exact lists below, so a deliberate change to those lists
    // still has to keep the two families disjoint.
    for (WeaponCategory category : WeaponsData::OneShootWeapons())
    {
        const auto& continuous = WeaponsData::ContinuousWeapons();
        EXPECT_EQ(std::count(continuous.begin(), continuous.end(), category), 0);
    }
    // Vector equality compares order too: Rocket before Sniper would fail here.
    EXPECT_EQ(WeaponsData::OneShootWeapons(),
              (std::vector<WeaponCategory>{WeaponCategory::Sniper, WeaponCategory::Rocket}));
    EXPECT_EQ(WeaponsData::ContinuousWeapons(), std::vector<WeaponCategory>{WeaponCategory::Riffle});
}

TEST(WeaponsDataTest, LaterTypesBelongToNoCategoryRow)
{
    // A non-const copy, because operator[] and the clear below both need to modify it. The size is
    // asserted first, since operator[] would quietly add an empty row for a missing category.
    auto rows = WeaponsData::WeaponsTypesByCategory();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[WeaponCategory::Gun], std::vector<WeaponType>{WeaponType::Gun_1});
    for (const auto& [category, types] : rows)
        for (WeaponType later : {WeaponType::Sniper_4, WeaponType::Rifle_4, WeaponType::Rocket_4})
            EXPECT_EQ(std::count(types.begin(), types.end(), later), 0);
    // Built afresh: a caller's changes do not leak into the next call.
    rows[WeaponCategory::Sniper].clear();
    EXPECT_EQ(WeaponsData::WeaponsTypesByCategory()[WeaponCategory::Sniper].size(), 3u);
}

TEST(WeaponsDataTest, CategoryIconAndTitleComeFromTheFirstEntry)
{
    // Has to exist before the lookups, or the error logged for Riffle would not be captured.
    Engine::LogCapture logs;
    WeaponsData data;
    // Two entries share one category: the lookup must stop at "rocket" and not let "other" replace
    // it.
    data.weaponCategoriesData = {{WeaponCategory::Rocket, "rocket", "Rockets"},
                                 {WeaponCategory::Rocket, "other", "Other"}};
    EXPECT_EQ(data.GetCategoryIcon(WeaponCategory::Rocket), "rocket");
    EXPECT_EQ(data.GetCategoryTitle(WeaponCategory::Rocket), "Rockets");
    // A category without an entry yields an empty title and an error in the log, not a crash.
    EXPECT_EQ(data.GetCategoryTitle(WeaponCategory::Riffle), "");
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "no icon and title for the category Riffle"));
}

// The shipped catalogue, loaded the way the game loads it.
class WeaponCatalogueContentTest : public ::testing::Test
{
protected:
    // The assertions are fatal, so a catalogue that fails to load stops the test before its body
    // dereferences the pointer. Errors().front() is evaluated just when the check fails, that is,
    // when there is an error to print.
    void SetUp() override
    {
        // The catalogue names weapon and projectile templates, whose
        // components come from every layer.
        Engine::RegisterEngineTypes(registry);
        RegisterGameTypes(registry);
        catalogue = content.LoadAsset<WeaponsData>("weapons/WeaponsData.json");
        ASSERT_NE(catalogue, nullptr);
        ASSERT_TRUE(content.Errors().empty()) << content.Errors().front().ToString();
    }

    // Joins the lists in the order snipers, rockets, riffles, guns. The entries are shared
    // pointers, so the weapons themselves are not copied.
    std::vector<std::shared_ptr<const SO::WeaponData>> AllWeapons() const
    {
        std::vector<std::shared_ptr<const SO::WeaponData>> all;
        for (const auto* list :
             {&catalogue->snipers, &catalogue->rockets, &catalogue->riffles, &catalogue->guns})
            all.insert(all.end(), list->begin(), list->end());
        return all;
    }

    // Declaration order matters: logs comes first to catch messages from building and loading the
    // rest, and registry must be built before content, which takes it in its constructor.
    Engine::LogCapture logs;
    Engine::TypeRegistry registry;
    Engine::ContentDatabase content{LONGSHOT_CONTENT_DIR, registry};
    std::shared_ptr<WeaponsData> catalogue;
};

TEST_F(WeaponCatalogueContentTest, EveryListHoldsWeaponsOfItsOwnCategory)
{
    struct Row
    {
        WeaponCategory category;
        const std::vector<std::shared_ptr<const SO::WeaponData>>* list;
        // A lower bound, so adding a weapon to the catalogue does not break the test.
        std::size_t atLeast;
    };
    const Row rows[] = {{WeaponCategory::Sniper, &catalogue->snipers, 3},
                        {WeaponCategory::Rocket, &catalogue->rockets, 3},
                        {WeaponCategory::Riffle, &catalogue->riffles, 3},
                        // enemies carry the first gun when set to Gun and the second otherwise
                        {WeaponCategory::Gun, &catalogue->guns, 2}};
    // The map is const, so rows are read with at(), which throws on a missing category.
    const auto typeRows = WeaponsData::WeaponsTypesByCategory();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(static_cast<int>(row.category));
        EXPECT_GE(row.list->size(), row.atLeast);
        const auto& types = typeRows.at(row.category);
        for (const auto& weapon : *row.list)
        {
            ASSERT_NE(weapon, nullptr);
            SCOPED_TRACE(weapon->saveKey);
            EXPECT_EQ(weapon->category, row.category);
            // A weapon whose type is missing from its category row, such as a Sniper_4 among the
            // snipers, fails here.
            EXPECT_NE(std::count(types.begin(), types.end(), weapon->type), 0);
        }
    }
    for (WeaponCategory category : {WeaponCategory::Sniper, WeaponCategory::Rocket, WeaponCategory::Riffle})
    {
        EXPECT_FALSE(catalogue->GetCategoryIcon(category).empty());
        EXPECT_FALSE(catalogue->GetCategoryTitle(category).empty());
    }
}

TEST_F(WeaponCatalogueContentTest, SaveKeysAreUniqueAndPresent)
{
    std::set<std::string> keys;
    for (const auto& weapon : AllWeapons())
    {
        EXPECT_FALSE(weapon->saveKey.empty());
        // insert() reports false in second when the key is already in the set, so the later of two
        // equal keys is the one named.
        EXPECT_TRUE(keys.insert(weapon->saveKey).second) << weapon->saveKey << " is used twice";
    }
}

TEST_F(WeaponCatalogueContentTest, UpgradeTablesStartAtTheBaseValueAndCanBeBought)
{
    for (const auto& weapon : AllWeapons())
    {
        SCOPED_TRACE(weapon->saveKey);
        // Pairs each upgrade table with the base stat it grows from. The ammo count is cast so
        // that all six bases fit one float column.
        const std::pair<const char*, std::pair<const SO::UpgradeData*, float>> tables[] = {
            {"damage", {&weapon->damageUpgrade, weapon->damage}},
            {"ammo", {&weapon->ammoUpgrade, static_cast<float>(weapon->ammoCount)}},
            {"reload", {&weapon->reloadUpgrade, weapon->reloadSpeed}},
            {"fire", {&weapon->fireUpgrade, weapon->fireRate}},
            {"recoil", {&weapon->recoilUpgrade, weapon->recoilStrength}},
            {"aim", {&weapon->aimUpgrade, weapon->aimSpeed}}};
        for (const auto& [name, entry] : tables)
        {
            SCOPED_TRACE(name);
            const auto& [table, base] = entry;
            // Compared exactly: the table must repeat the base value, not come close to it.
            EXPECT_EQ(table->min, base);
            // The sign is left open because some stats improve by falling; reload goes from 3 to 1
            // in the next test.
            EXPECT_NE(table->rate, 0.0f);
            EXPECT_GE(table->maxUpgrades, 1);
            if (weapon->category != WeaponCategory::Gun)
            {
                EXPECT_GT(table->price, 0.0f);
            }
        }
        EXPECT_GT(weapon->damage, 0.0f);
        EXPECT_GT(weapon->ammoCount, 0);
        EXPECT_GT(weapon->shootMaxDistance, 0.0f);
    }
}

TEST_F(WeaponCatalogueContentTest, FreshPlayerWeaponsStartAtTheBaseLimitsAndCanBeFullyUpgraded)
{
    for (const auto* list : {&catalogue->snipers, &catalogue->rockets, &catalogue->riffles})
        for (const auto& weapon : *list)
        {
            SCOPED_TRACE(weapon->saveKey);
            // A new empty store for each weapon, so no purchase carries over to the next one.
            Engine::SaveStore store;
            Weapons::WeaponConfig config(weapon);
            config.LoadSaves(store);
            EXPECT_FLOAT_EQ(config.ReloadDuration(), 3.0f);
            EXPECT_FLOAT_EQ(config.AimSpeed(), 0.25f);
            EXPECT_FLOAT_EQ(config.RecoilStrength(), weapon->recoilLimits.x);
            EXPECT_FALSE(config.FullUpgraded());
            // One counter for all six properties: it caps a weapon at 100 purchases in total, so a
            // CanUpgrade that stays true ends in a failed expectation instead of an endless loop.
            int bought = 0;
            for (WeaponProperty property :
                 {WeaponProperty::Damage, WeaponProperty::Ammo, WeaponProperty::ReloadSpeed,
                  WeaponProperty::FireRate, WeaponProperty::RecoilStrength, WeaponProperty::AimSpeed})
                for (; config.CanUpgrade(property) && bought < 100; ++bought)
                    config.UpgradeProperty(property);
            EXPECT_TRUE(config.FullUpgraded());
            EXPECT_NEAR(config.ReloadDuration(), 1.0f, 1e-5f);
            EXPECT_NEAR(config.AimSpeed(), 0.2f, 1e-5f);
            EXPECT_NEAR(config.RecoilStrength(), weapon->recoilLimits.y, 1e-5f);
        }
    // Covers loading the catalogue as well, since logs has been capturing since the fixture was
    // built.
    EXPECT_EQ(logs.Count(Engine::LogLevel::Warning), 0u);
}
} // namespace
