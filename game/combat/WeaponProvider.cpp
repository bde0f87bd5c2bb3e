/*
 * Equips a weapon by resolving a type, a category slot or a given config to one WeaponConfig,
 * which UpdateWeapon turns into a live model. The old weapon goes first, then the template is
 * instantiated under the holder, and listeners are told last. A failed lookup keeps the current
 * weapon, while a failure inside UpdateWeapon leaves none equipped.
 */
#include "game/combat/WeaponProvider.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/weapons/WeaponsController.h"

namespace Entities
{
void WeaponProvider::Describe(Engine::TypeBuilder<WeaponProvider>& type)
{
    type.Name("WeaponProvider")
        .Field("currentWeapon", &WeaponProvider::currentWeapon)
        .Field("holder", &WeaponProvider::holder)
        .Field("includeAimVariant", &WeaponProvider::includeAimVariant);
}

void WeaponProvider::ChangeWeapon(WeaponType type)
{
    Controls::WeaponsController* weapons = Controls::WeaponsController::Instance.Get();
    Weapons::WeaponConfig* config = weapons ? weapons->GetItemByType(type) : nullptr;
    if (!config)
    {
        Engine::Log::Error("'{}': no weapon of type {} to equip", GetSceneObject().GetName(),
                           static_cast<int>(type));
        return;
    }
    UpdateWeapon(*config);
}

void WeaponProvider::ChangeWeapon(WeaponCategory category, int index)
{
    Controls::WeaponsController* weapons = Controls::WeaponsController::Instance.Get();
    std::vector<Weapons::WeaponConfig>* items = weapons ? weapons->GetItemsByCategory(category) : nullptr;
    // The index is tested as a signed int before the cast, since -1 as size_t would become a huge
    // subscript.
    if (!items || index < 0 || index >= static_cast<int>(items->size()))
    {
        Engine::Log::Error("'{}': no weapon {} in category {} to equip", GetSceneObject().GetName(), index,
                           static_cast<int>(category));
        return;
    }
    UpdateWeapon((*items)[static_cast<std::size_t>(index)]);
}

void WeaponProvider::ChangeWeapon(Weapons::WeaponConfig& config)
{
    UpdateWeapon(config);
}

void WeaponProvider::UpdateWeapon(Weapons::WeaponConfig& config)
{
    // Runs before the template check, so a config without a model still removes the old weapon,
    // and no event is raised for that.
    DestroyCurrentWeapon();

    if (!config.data || !config.data->weaponPrefab)
    {
        Engine::Log::Error("'{}': the weapon to equip has no model template", GetSceneObject().GetName());
        return;
    }
    Engine::SceneObject* parent = holder ? holder.Get() : &GetSceneObject();
    Engine::SceneObject* root = Engine::Instantiate(*config.data->weaponPrefab, parent->GetTransform());
    Weapons::Weapon* weapon = root ? root->GetComponent<Weapons::Weapon>() : nullptr;
    if (!weapon)
    {
        Engine::Log::Error("'{}': template '{}' has no Weapon on its root", GetSceneObject().GetName(),
                           config.data->weaponPrefab->Path());
        // The instance is already in the scene under the holder, so a root without a Weapon must
        // be destroyed here or it would stay there.
        if (root)
            GetEngine().Destroy(*root);
        return;
    }
    root->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    // The weapon keeps a pointer to the caller's config, not a copy, so the config must outlive
    // it.
    weapon->config = &config;
    currentWeapon = weapon;
    // Raised last, so a handler that reads currentWeapon finds the new weapon with its config set.
    OnItemChange.Raise(config.data->category);
}

void WeaponProvider::DestroyCurrentWeapon()
{
    // The ref may be empty or its weapon already destroyed; then there is only the ref to clear.
    if (Weapons::Weapon* weapon = currentWeapon.Get())
        weapon->DestroySetup();
    currentWeapon.Reset();
}
} // namespace Entities
