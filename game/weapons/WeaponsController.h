#pragma once

#include "engine/core/Event.h"
#include "game/common/SceneSingleton.h"
#include "game/weapons/WeaponCategory.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponProperty.h"
#include "game/weapons/WeaponType.h"
#include "game/weapons/WeaponsData.h"

#include <memory>
#include <vector>

namespace Engine
{
class SaveStore;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace Controls
{
// The weapon state of one level: a configuration per catalogue weapon, in
// catalogue order per category, the selected category and the selected weapon
// of each player category. Built from the catalogue and the saves when the
// scene is created; selection is saved here, each weapon saves itself.
class WeaponsController final : public Helpers::SceneSingleton<WeaponsController>
{
public:
    static void Describe(Engine::TypeBuilder<WeaponsController>& type);

    // A category or a weapon was selected; the index is -1 for a category
    // without a selected weapon.
    Engine::Event<WeaponCategory, int> OnSelectItem;
    Engine::Event<> OnLoadedSaves;

    std::shared_ptr<const SO::WeaponsData> data;
    std::vector<Weapons::WeaponConfig> snipers;
    std::vector<Weapons::WeaponConfig> rockets;
    std::vector<Weapons::WeaponConfig> riffles;
    std::vector<Weapons::WeaponConfig> guns; // the enemies' weapons, never saved
    bool loaded = false;

    void OnCreate() override;

    WeaponCategory SelectedCategory() const { return _selectedCategory; }

    // Null for a value outside the enumeration.
    std::vector<Weapons::WeaponConfig>* GetItemsByCategory(WeaponCategory category);
    const std::vector<Weapons::WeaponConfig>* GetItemsByCategory(WeaponCategory category) const;
    // -1 for Gun and anything else without a selected weapon.
    int GetSelectedIndex(WeaponCategory category) const;
    // Null, with an error, when the selection does not name a weapon.
    Weapons::WeaponConfig* GetSelectedWeapon();

    void SelectCategory(WeaponCategory category);
    void SelectItem(WeaponCategory category, int index);
    void UnlockItem(WeaponCategory category, int index);
    void UnlockItem(Weapons::WeaponConfig& config);
    // Upgrades the selected weapon.
    void UpgradeWeapon(WeaponProperty property);

    // The first locked weapon still on offer as a reward: snipers, then
    // rockets, then rifles, each in list order. Null once every player weapon
    // is owned or promised.
    Weapons::WeaponConfig* GetNextLocked();
    bool HasOpenedCategory(WeaponCategory category) const;
    bool SelectedIsFullUpgraded();
    // The first weapon of that type in its category's list (types in no
    // category row are looked for among the snipers), or null.
    Weapons::WeaponConfig* GetItemByType(WeaponType type);

private:
    void BuildLists();
    void LoadSaves();
    void CheckSaveKeys() const;
    static bool IsPlayerCategory(WeaponCategory category);
    int* SelectedIndexField(WeaponCategory category);
    Weapons::WeaponConfig::StoreSource StoreSource() const;

    int _selectedSniperIndex = 0;
    int _selectedRiffleIndex = 0;
    int _selectedRocketIndex = 0;
    WeaponCategory _selectedCategory = WeaponCategory::Sniper;
};
} // namespace Controls
