/*
 * Keeps one weapon's changing state, its unlock flags and upgradable stats, on top of a shared
 * read-only catalogue entry. The constructor copies the starting values, LoadSaves replaces them
 * with the stored record and remembers the store, and later changes made through the methods here
 * are written back by Save, so loading has to come first for them to last. Upgrade levels are not
 * stored: they are worked out from a stat's current value and its table, and price and
 * availability follow from them.
 */
#include "game/weapons/WeaponConfig.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "game/common/MathHelper.h"

#include <cmath>

namespace Weapons
{
namespace
{
using Helpers::MathHelper;

// Stands in for a missing catalogue entry so that every other call stays safe.
std::shared_ptr<const SO::WeaponData> OrPlaceholder(std::shared_ptr<const SO::WeaponData> data)
{
    if (data)
        return data;
    Engine::Log::Error("WeaponConfig: no catalogue entry given; using a locked placeholder weapon");
    // Created on first use and then shared by every config that was given no entry.
    static const auto placeholder = std::make_shared<const SO::WeaponData>();
    return placeholder;
}

template <typename E> std::string NameOf(E value)
{
    // A value with no registered name comes out as its number, so a log line still tells which it
    // was.
    const std::string* name = Engine::EnumInfoOf<E>().NameOf(static_cast<long long>(value));
    return name ? *name : std::to_string(static_cast<long long>(value));
}
} // namespace

// Members are initialised in declaration order, so data must stay declared ahead of the others,
// which read their starting values through it.
WeaponConfig::WeaponConfig(std::shared_ptr<const SO::WeaponData> weaponData)
    : data(OrPlaceholder(std::move(weaponData))), unlocked(data->unlocked), damage(data->damage),
      ammoCount(data->ammoCount), _aimSpeed(data->aimSpeed), _reloadSpeed(data->reloadSpeed),
      _fireRate(data->fireRate), _recoilStrength(data->recoilStrength)
{
}

void WeaponConfig::Unlock()
{
    unlocked = true;
    Save();
}

void WeaponConfig::DisableAsReward()
{
    asReward = false;
    Save();
}

void WeaponConfig::UpgradeProperty(WeaponProperty property)
{
    // Neither the price nor the upgrade cap is checked here; GetUpgradePrice and CanUpgrade answer
    // for those.
    const SO::UpgradeData* table = GetUpgradeData(property);
    if (!table)
    {
        Engine::Log::Warning("WeaponConfig {}: cannot upgrade the unknown property {}", data->saveKey,
                             NameOf(property));
        return;
    }
    switch (property)
    {
    case WeaponProperty::Damage:
        damage = Upgrade(damage, table->rate);
        break;
    // Ten rounds at a rate of 2.5 become 12, and the next upgrade starts from 12 and gives 14.
    case WeaponProperty::Ammo:
        // A magazine holds whole rounds: a fractional rate is cut off, not rounded.
        ammoCount = static_cast<int>(std::trunc(Upgrade(static_cast<float>(ammoCount), table->rate)));
        break;
    case WeaponProperty::ReloadSpeed:
        _reloadSpeed = Upgrade(_reloadSpeed, table->rate);
        break;
    case WeaponProperty::FireRate:
        _fireRate = Upgrade(_fireRate, table->rate);
        break;
    case WeaponProperty::RecoilStrength:
        _recoilStrength = Upgrade(_recoilStrength, table->rate);
        break;
    case WeaponProperty::AimSpeed:
        _aimSpeed = Upgrade(_aimSpeed, table->rate);
        break;
    }
    Save();
}

float WeaponConfig::GetPropertyValue(WeaponProperty property) const
{
    switch (property)
    {
    case WeaponProperty::Damage:
        return damage;
    case WeaponProperty::Ammo:
        return static_cast<float>(ammoCount);
    case WeaponProperty::ReloadSpeed:
        return _reloadSpeed;
    case WeaponProperty::FireRate:
        return _fireRate;
    case WeaponProperty::RecoilStrength:
        return _recoilStrength;
    case WeaponProperty::AimSpeed:
        return _aimSpeed;
    }
    return 0.0f;
}

// The result points into data, so the caller must not free it or keep it longer than that entry
// lives. Null means an unknown property, and the callers here check for it.
const SO::UpgradeData* WeaponConfig::GetUpgradeData(WeaponProperty property) const
{
    switch (property)
    {
    case WeaponProperty::Damage:
        return &data->damageUpgrade;
    case WeaponProperty::Ammo:
        return &data->ammoUpgrade;
    case WeaponProperty::ReloadSpeed:
        return &data->reloadUpgrade;
    case WeaponProperty::FireRate:
        return &data->fireUpgrade;
    case WeaponProperty::RecoilStrength:
        return &data->recoilUpgrade;
    case WeaponProperty::AimSpeed:
        return &data->aimUpgrade;
    }
    return nullptr;
}

float WeaponConfig::GetUpgradeRate(WeaponProperty property) const
{
    const SO::UpgradeData* table = GetUpgradeData(property);
    return table ? table->rate : 0.0f;
}

bool WeaponConfig::GetUpgradeBYRV(WeaponProperty property) const
{
    const SO::UpgradeData* table = GetUpgradeData(property);
    return table && table->byRV;
}

float WeaponConfig::GetUpgradeLevel(WeaponProperty property, const SO::UpgradeData& table) const
{
    // A table without a step offers nothing to buy.
    if (table.rate == 0.0f)
        return static_cast<float>(table.maxUpgrades);
    const float level = (GetPropertyValue(property) - table.min) / table.rate;
    // Values sit on the two-decimal grid min + k * rate, but the division
    // lands a hair off k (10.9 - 10 over 0.3 is 2.9999998), which would offer
    // one upgrade too many and undercut the price. A record from an older
    // catalogue can be truly off the grid and keeps its fraction.
    const float whole = std::round(level);
    // Within a thousandth of a whole number the level snaps to it: 2.9999998 becomes 3, while 2.5
    // stays 2.5.
    return std::fabs(level - whole) < 1e-3f ? whole : level;
}

bool WeaponConfig::CanUpgrade(WeaponProperty property) const
{
    const SO::UpgradeData* table = GetUpgradeData(property);
    // With 5 upgrades, level 4 still allows one and level 5 none. A table with a zero rate reports
    // its maximum level, so it cannot be upgraded either.
    return table && GetUpgradeLevel(property, *table) < static_cast<float>(table->maxUpgrades);
}

float WeaponConfig::GetMaxUpgrade(const SO::UpgradeData& table)
{
    return MathHelper::TwoPointDecimal(table.min + table.rate * static_cast<float>(table.maxUpgrades));
}

float WeaponConfig::GetNextUpgrade(float value, float rate)
{
    return MathHelper::TwoPointDecimal(value + rate);
}

float WeaponConfig::Upgrade(float value, float rate)
{
    // Going through GetNextUpgrade keeps a previewed value and the bought one equal; ammo is
    // additionally cut to whole rounds by its caller.
    return GetNextUpgrade(value, rate);
}

float WeaponConfig::GetUpgradeRatio(WeaponProperty property) const
{
    const SO::UpgradeData* table = GetUpgradeData(property);
    if (!table)
        return 0.0f;
    // Measured from the table's min, whereas MapToLimits is given the catalogue's starting stat as
    // its base.
    return MathHelper::GetPercentageByValue(GetPropertyValue(property), table->min, GetMaxUpgrade(*table));
}

float WeaponConfig::GetUpgradePrice(WeaponProperty property) const
{
    const SO::UpgradeData* table = GetUpgradeData(property);
    if (!table)
        return 0.0f;
    // Level 0 costs the table's price, and each level multiplies it. At a price of 100, level 2
    // gives 100 * 1.5625 = 156.25, cut down to 156.
    return std::floor(std::pow(SO::UpgradeData::PriceMultiplier, GetUpgradeLevel(property, *table)) *
                      table->price);
}

bool WeaponConfig::FullUpgraded() const
{
    // FireRate is missing from this list because it counts only for the Riffle category, tested
    // last.
    for (WeaponProperty property : {WeaponProperty::Damage, WeaponProperty::Ammo, WeaponProperty::AimSpeed,
                                    WeaponProperty::RecoilStrength, WeaponProperty::ReloadSpeed})
        if (CanUpgrade(property))
            return false;
    // One-shot weapons have no fire-rate row to fill.
    return data->category != WeaponCategory::Riffle || !CanUpgrade(WeaponProperty::FireRate);
}

float WeaponConfig::MapToLimits(float value, float base, const SO::UpgradeData& table, glm::vec2 limits)
{
    // The value's place between base and the fully upgraded stat is carried over to the range from
    // limits.x to limits.y.
    const float percentage = MathHelper::GetPercentageByValue(value, base, GetMaxUpgrade(table));
    return MathHelper::GetValueByPercentage(percentage, limits.x, limits.y);
}

float WeaponConfig::ReloadDuration() const
{
    return MapToLimits(_reloadSpeed, data->reloadSpeed, data->reloadUpgrade, _reloadLimits);
}

float WeaponConfig::FireRate() const
{
    return MapToLimits(_fireRate, data->fireRate, data->fireUpgrade, _fireRateLimits);
}

float WeaponConfig::AimSpeed() const
{
    return MapToLimits(_aimSpeed, data->aimSpeed, data->aimUpgrade, _aimSpeedLimits);
}

float WeaponConfig::RecoilStrength() const
{
    // Recoil takes its limits from the weapon's own entry; the three getters above use the
    // config's limits.
    return MapToLimits(_recoilStrength, data->recoilStrength, data->recoilUpgrade, data->recoilLimits);
}

WeaponSaveData WeaponConfig::ToSaveData() const
{
    WeaponSaveData record;
    record.Unlocked = unlocked;
    record.asReward = asReward;
    record.Damage = damage;
    record.AmmoCount = ammoCount;
    // This holds the raw upgrade stat, not the mapped result of ReloadDuration(). LoadSaves puts
    // it back into _reloadSpeed, so both sides must keep this pairing.
    record.ReloadDuration = _reloadSpeed;
    record.FireRate = _fireRate;
    record.RecoilStrength = _recoilStrength;
    record.AimSpeed = _aimSpeed;
    return record;
}

void WeaponConfig::LoadSaves(StoreSource store)
{
    if (!store)
    {
        Engine::Log::Error("WeaponConfig {}: no store to load from", data->saveKey);
        return;
    }
    // The key names the record for both loading and saving, so without it the config keeps its
    // current values.
    if (data->saveKey.empty())
    {
        Engine::Log::Error("WeaponConfig: the {} weapon has no saveKey, so its progress cannot be kept",
                           NameOf(data->type));
        return;
    }
    // From here on Save has somewhere to write. The early returns above leave any store set before
    // in place.
    _store = std::move(store);
    _saveData = _store().Load(data->saveKey, ToSaveData());
    unlocked = _saveData.Unlocked;
    asReward = _saveData.asReward;
    damage = _saveData.Damage;
    ammoCount = _saveData.AmmoCount;
    _reloadSpeed = _saveData.ReloadDuration;
    _fireRate = _saveData.FireRate;
    _recoilStrength = _saveData.RecoilStrength;
    _aimSpeed = _saveData.AimSpeed;
}

void WeaponConfig::LoadSaves(Engine::SaveStore& store)
{
    // The store is captured by reference and used again at each Save, so it must outlive this
    // config's use of it.
    LoadSaves([&store]() -> Engine::SaveStore& { return store; });
}

void WeaponConfig::Save()
{
    // Taken before the store check, so _saveData matches the live state even when nothing is
    // written.
    _saveData = ToSaveData();
    if (!_store)
    {
        // Enemy weapons are never loaded, so they have nowhere to save to.
        Engine::Log::Warning("WeaponConfig {}: changed before its saves were loaded; the change is not kept",
                             data->saveKey);
        return;
    }
    _store().Save(data->saveKey, _saveData);
}
} // namespace Weapons
