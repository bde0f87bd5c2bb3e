/*
 * Turns the weapon catalogue into one changeable configuration per weapon and keeps the player's
 * choice of category and weapon, in memory and in the progress store. At creation the lists are
 * built from data, then the saves are read into them, then listeners are told, so data has to be
 * set before OnCreate runs. After that a weapon is addressed by category and list position. A
 * selection updates the fields, raises OnSelectItem and then writes the store, while unlocking and
 * upgrading are handed to the weapon's own configuration. Guns are listed but stay out of
 * selection and saves.
 */
#include "game/weapons/WeaponsController.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveTransaction.h"
#include "game/progression/ProgressStore.h"
#include "game/progression/SaveKeys.h"

#include <algorithm>
#include <set>
#include <string>

namespace Controls
{
namespace
{
// For log messages. A value without a registered name, such as one read from a damaged save, comes
// out as its number, so 42 is logged as "42".
std::string CategoryName(WeaponCategory category)
{
    const std::string* name = Engine::EnumInfoOf<WeaponCategory>().NameOf(static_cast<long long>(category));
    return name ? *name : std::to_string(static_cast<int>(category));
}

// The order matters: GetNextLocked searches in it. An entry also needs a case in both
// GetItemsByCategory and SelectedIndexField, because the loops over this array dereference their
// results without a null check.
constexpr WeaponCategory PlayerCategories[] = {WeaponCategory::Sniper, WeaponCategory::Rocket,
                                               WeaponCategory::Riffle};
} // namespace

void WeaponsController::Describe(Engine::TypeBuilder<WeaponsController>& type)
{
    type.Name("WeaponsController").Field("data", &WeaponsController::data);
}

Weapons::WeaponConfig::StoreSource WeaponsController::StoreSource() const
{
    // The engine outlives every scene object, so the configurations may ask
    // it for the store whenever they save.
    const Engine::Engine* engine = &GetEngine();
    // The lambda captures the engine and not this, so a configuration holding it does not depend
    // on the controller's address or lifetime.
    return [engine]() -> Engine::SaveStore& { return ProgressStore::Of(*engine); };
}

// The order is fixed: LoadSaves fills the configurations that BuildLists creates and checks the
// saved indices against the list sizes.
void WeaponsController::OnCreate()
{
    SceneSingleton<WeaponsController>::OnCreate();
    BuildLists();
    LoadSaves();
    // Handlers run while loaded is still false, but the lists and the selection are already
    // complete.
    OnLoadedSaves.Raise();
    loaded = true;
}

void WeaponsController::BuildLists()
{
    if (!data)
    {
        Engine::Log::Error("WeaponsController on {}: no weapon catalogue set; every weapon list is empty",
                           GetSceneObject().GetName());
        return;
    }
    // One configuration per entry in the same order, so a catalogue index is also the index into
    // the built list. Rebuilding a list invalidates pointers handed out by GetSelectedWeapon,
    // GetNextLocked or GetItemByType.
    const auto build = [](const std::vector<std::shared_ptr<const SO::WeaponData>>& entries,
                          std::vector<Weapons::WeaponConfig>& list)
    {
        list.clear();
        list.reserve(entries.size());
        for (const auto& entry : entries)
            list.emplace_back(entry);
    };
    build(data->snipers, snipers);
    build(data->rockets, rockets);
    build(data->riffles, riffles);
    build(data->guns, guns);
    CheckSaveKeys();
}

// Reports clashes without changing anything. Weapons with an empty key are skipped, and guns are
// left out because they are not saved. The first weapon on a key passes and later ones are
// reported, so three weapons sharing a key give two errors.
void WeaponsController::CheckSaveKeys() const
{
    // Two weapons on one key would overwrite each other's progress.
    std::set<std::string> seen;
    for (WeaponCategory category : PlayerCategories)
        for (const Weapons::WeaponConfig& config : *GetItemsByCategory(category))
            if (!config.data->saveKey.empty() && !seen.insert(config.data->saveKey).second)
                Engine::Log::Error("WeaponsController: the save key \"{}\" is used by more than one weapon",
                                   config.data->saveKey);
}

void WeaponsController::LoadSaves()
{
    for (WeaponCategory category : PlayerCategories)
        for (Weapons::WeaponConfig& config : *GetItemsByCategory(category))
            config.LoadSaves(StoreSource());

    Engine::SaveStore& store = ProgressStore::Of(*this);
    // The current field value doubles as the default, so a first run without a save keeps Sniper
    // and index 0.
    _selectedCategory = store.Load(StaticData::SaveKeys::SelectedCategory, _selectedCategory);
    if (!IsPlayerCategory(_selectedCategory))
    {
        Engine::Log::Warning(
            "WeaponsController: the saved category {} is not a player category; using Sniper",
            CategoryName(_selectedCategory));
        // Corrected in memory; the stored value stays until the next selection is saved.
        _selectedCategory = WeaponCategory::Sniper;
    }
    for (WeaponCategory category : PlayerCategories)
    {
        int& index = *SelectedIndexField(category);
        index = store.Load(StaticData::SaveKeys::SelectedSkinKey(category), index);
        // With four weapons a saved 3 is kept, while 4 or -1 becomes 0. An empty list skips the
        // correction, and GetSelectedWeapon then returns null for that category.
        const auto size = static_cast<int>(GetItemsByCategory(category)->size());
        // A save from a longer catalogue: fall back to the weapon every level
        // of the category hands out, without touching the stored choice.
        if (size > 0 && (index < 0 || index >= size))
        {
            Engine::Log::Warning("WeaponsController: the saved {} weapon {} is not in the catalogue of {}; "
                                 "using weapon 0",
                                 CategoryName(category), index, size);
            index = 0;
        }
    }
}

bool WeaponsController::IsPlayerCategory(WeaponCategory category)
{
    return std::find(std::begin(PlayerCategories), std::end(PlayerCategories), category) !=
           std::end(PlayerCategories);
}

// Gives LoadSaves and SelectItem a writable field. Gun and unknown values yield null, so callers
// pass player categories.
int* WeaponsController::SelectedIndexField(WeaponCategory category)
{
    switch (category)
    {
    case WeaponCategory::Sniper:
        return &_selectedSniperIndex;
    case WeaponCategory::Rocket:
        return &_selectedRocketIndex;
    case WeaponCategory::Riffle:
        return &_selectedRiffleIndex;
    case WeaponCategory::Gun:
        break;
    }
    return nullptr;
}

std::vector<Weapons::WeaponConfig>* WeaponsController::GetItemsByCategory(WeaponCategory category)
{
    switch (category)
    {
    case WeaponCategory::Sniper:
        return &snipers;
    case WeaponCategory::Rocket:
        return &rockets;
    case WeaponCategory::Riffle:
        return &riffles;
    case WeaponCategory::Gun:
        return &guns;
    }
    return nullptr;
}

const std::vector<Weapons::WeaponConfig>* WeaponsController::GetItemsByCategory(WeaponCategory category) const
{
    // The non-const overload just returns a member's address and modifies nothing, and the result
    // becomes const again on return.
    return const_cast<WeaponsController*>(this)->GetItemsByCategory(category);
}

int WeaponsController::GetSelectedIndex(WeaponCategory category) const
{
    switch (category)
    {
    case WeaponCategory::Sniper:
        return _selectedSniperIndex;
    case WeaponCategory::Rocket:
        return _selectedRocketIndex;
    case WeaponCategory::Riffle:
        return _selectedRiffleIndex;
    case WeaponCategory::Gun:
        break;
    }
    return -1;
}

Weapons::WeaponConfig* WeaponsController::GetSelectedWeapon()
{
    // For Gun the index would be -1 and for an unknown category the list null; both end in the
    // error below. The pointer returned refers into the list, so changes through it affect the
    // stored configuration.
    std::vector<Weapons::WeaponConfig>* list = GetItemsByCategory(_selectedCategory);
    const int index = GetSelectedIndex(_selectedCategory);
    if (!list || index < 0 || index >= static_cast<int>(list->size()))
    {
        Engine::Log::Error("WeaponsController: no {} weapon {} in the catalogue",
                           CategoryName(_selectedCategory), index);
        return nullptr;
    }
    return &(*list)[static_cast<std::size_t>(index)];
}

void WeaponsController::SelectCategory(WeaponCategory category)
{
    // Enemy weapons are never the player's: saving Gun would leave every
    // later level without a weapon to hand out.
    if (!IsPlayerCategory(category))
    {
        Engine::Log::Warning("WeaponsController: {} is not a player category; the selection is kept",
                             CategoryName(category));
        return;
    }
    _selectedCategory = category;
    // The remembered index of the category is announced, not reset: after choosing rocket 2 and
    // then Sniper, going back to Rocket reports 2 again. That is also why just the category key is
    // saved.
    OnSelectItem.Raise(category, GetSelectedIndex(category));
    ProgressStore::Of(*this).Save(StaticData::SaveKeys::SelectedCategory, _selectedCategory);
}

void WeaponsController::SelectItem(WeaponCategory category, int index)
{
    if (!IsPlayerCategory(category))
    {
        Engine::Log::Warning("WeaponsController: {} is not a player category; the selection is kept",
                             CategoryName(category));
        return;
    }
    // The list cannot be null here, since the category has passed the player check above.
    const auto size = static_cast<int>(GetItemsByCategory(category)->size());
    if (index < 0 || index >= size)
    {
        Engine::Log::Warning("WeaponsController: there is no {} weapon {} (the catalogue has {}); the "
                             "selection is kept",
                             CategoryName(category), index, size);
        return;
    }
    *SelectedIndexField(category) = index;
    // Both fields are set before the event, so a handler calling GetSelectedWeapon already gets
    // the new weapon.
    _selectedCategory = category;
    OnSelectItem.Raise(category, index);
    Engine::SaveStore& store = ProgressStore::Of(*this);
    // Groups the two writes, as category and index together describe one choice. The transaction
    // object lives until the function returns and so covers both.
    Engine::SaveTransaction selection(store);
    store.Save(StaticData::SaveKeys::SelectedCategory, _selectedCategory);
    store.Save(StaticData::SaveKeys::SelectedSkinKey(category), index);
}

void WeaponsController::UnlockItem(WeaponCategory category, int index)
{
    std::vector<Weapons::WeaponConfig>* list = GetItemsByCategory(category);
    // The category test has to come first: list is null for a value outside the enumeration, and
    // the short circuit keeps size() from being called on it.
    if (!IsPlayerCategory(category) || index < 0 || index >= static_cast<int>(list->size()))
    {
        Engine::Log::Warning("WeaponsController: there is no {} weapon {} to unlock", CategoryName(category),
                             index);
        return;
    }
    (*list)[static_cast<std::size_t>(index)].Unlock();
}

void WeaponsController::UnlockItem(Weapons::WeaponConfig& config)
{
    config.Unlock();
}

void WeaponsController::UpgradeWeapon(WeaponProperty property)
{
    // Without a valid selection nothing is upgraded; GetSelectedWeapon has already logged the
    // error.
    if (Weapons::WeaponConfig* selected = GetSelectedWeapon())
        selected->UpgradeProperty(property);
}

Weapons::WeaponConfig* WeaponsController::GetNextLocked()
{
    for (WeaponCategory category : PlayerCategories)
        for (Weapons::WeaponConfig& config : *GetItemsByCategory(category))
            if (!config.unlocked && config.asReward)
                return &config;
    return nullptr;
}

// Works for guns too, unlike the selection calls. An empty list or an unknown category gives
// false.
bool WeaponsController::HasOpenedCategory(WeaponCategory category) const
{
    const std::vector<Weapons::WeaponConfig>* list = GetItemsByCategory(category);
    return list && std::any_of(list->begin(), list->end(),
                               [](const Weapons::WeaponConfig& config) { return config.unlocked; });
}

bool WeaponsController::SelectedIsFullUpgraded()
{
    // A missing selection counts as not fully upgraded.
    const Weapons::WeaponConfig* selected = GetSelectedWeapon();
    return selected && selected->FullUpgraded();
}

Weapons::WeaponConfig* WeaponsController::GetItemByType(WeaponType type)
{
    // Starting value for types that appear in no row, so that there is a list to search below.
    WeaponCategory category = WeaponCategory::Sniper;
    // The map is returned by value and lives as long as the loop, so the category is copied out
    // before the break.
    for (const auto& [rowCategory, types] : SO::WeaponsData::WeaponsTypesByCategory())
        if (std::find(types.begin(), types.end(), type) != types.end())
        {
            category = rowCategory;
            break;
        }
    for (Weapons::WeaponConfig& config : *GetItemsByCategory(category))
        if (config.data->type == type)
            return &config;
    return nullptr;
}
} // namespace Controls
