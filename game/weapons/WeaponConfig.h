#pragma once

#include "game/progression/WeaponSaveData.h"
#include "game/weapons/UpgradeData.h"
#include "game/weapons/WeaponData.h"
#include "game/weapons/WeaponProperty.h"

#include <functional>
#include <glm/vec2.hpp>
#include <memory>

namespace Engine
{
class SaveStore;
}

namespace Weapons
{
// The run-time state of one catalogue weapon: owned or not, still on offer as
// a reward or not, and the upgraded value of each property. It owns all the
// upgrade arithmetic and maps the abstract property values onto the numbers
// gameplay uses. It saves itself under the weapon's saveKey once LoadSaves
// has bound it to a store.
class WeaponConfig
{
public:
    explicit WeaponConfig(std::shared_ptr<const SO::WeaponData> weaponData);

    std::shared_ptr<const SO::WeaponData> data;
    bool unlocked = false;
    bool asReward = true;
    float damage = 0.0f;
    int ammoCount = 0;

    // Unlocking and leaving the reward pool are one-way.
    void Unlock();
    void DisableAsReward();
    // Adds one upgrade step; the caller checks CanUpgrade first.
    void UpgradeProperty(WeaponProperty property);

    // 0 for a value outside the enumeration.
    float GetPropertyValue(WeaponProperty property) const;
    // Null for a value outside the enumeration.
    const SO::UpgradeData* GetUpgradeData(WeaponProperty property) const;
    float GetUpgradeRate(WeaponProperty property) const;
    bool GetUpgradeBYRV(WeaponProperty property) const;
    bool CanUpgrade(WeaponProperty property) const;
    // 0 with no upgrade bought, 1 when fully upgraded: the menus' bars.
    float GetUpgradeRatio(WeaponProperty property) const;
    // The price of the next upgrade, a whole number.
    float GetUpgradePrice(WeaponProperty property) const;
    // Nothing left to upgrade; the fire rate only counts for continuous weapons.
    bool FullUpgraded() const;

    // Gameplay values, from the base value (limit x) to fully upgraded (limit y).
    float ReloadDuration() const; // seconds
    float FireRate() const;       // seconds between continuous shots
    float AimSpeed() const;       // seconds to switch the scope
    float RecoilStrength() const; // degrees of the recoil kick

    // Where changes are saved. Asked at every save rather than kept, since the
    // process's store may be replaced between scenes.
    using StoreSource = std::function<Engine::SaveStore&()>;

    // Reads the weapon's record (the current values as default) and from then
    // on saves every change through `store`.
    void LoadSaves(StoreSource store);
    // A store that outlives this configuration (tests, tools).
    void LoadSaves(Engine::SaveStore& store);
    bool IsLoaded() const { return static_cast<bool>(_store); }

private:
    float GetUpgradeLevel(WeaponProperty property, const SO::UpgradeData& table) const;
    static float GetMaxUpgrade(const SO::UpgradeData& table);
    static float GetNextUpgrade(float value, float rate);
    static float Upgrade(float value, float rate);
    static float MapToLimits(float value, float base, const SO::UpgradeData& table, glm::vec2 limits);
    WeaponSaveData ToSaveData() const;
    void Save();

    float _aimSpeed = 0.0f;
    float _reloadSpeed = 0.0f;
    float _fireRate = 0.0f;
    float _recoilStrength = 0.0f;
    WeaponSaveData _saveData;
    glm::vec2 _reloadLimits{3.0f, 1.0f};
    glm::vec2 _fireRateLimits{0.17f, 0.1f};
    glm::vec2 _aimSpeedLimits{0.25f, 0.2f};
    StoreSource _store;
};
} // namespace Weapons
