#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/combat/Weapon.h"
#include "game/weapons/WeaponCategory.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponType.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Entities
{
// Whatever equips weapons (the player's shooting, an enemy's, the menus'
// weapon model): it builds the weapon's model under its holder and drops the
// previous one.
class WeaponProvider : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<WeaponProvider>& type);

    Engine::Event<WeaponCategory> OnItemChange;

    Engine::Ref<Weapons::Weapon> currentWeapon;
    // Left empty in content: this object.
    Engine::Ref<Engine::SceneObject> holder;
    bool includeAimVariant = false;

    // Each reports and changes nothing when the weapons controller has no
    // such weapon.
    void ChangeWeapon(WeaponType type);
    void ChangeWeapon(WeaponCategory category, int index);
    void ChangeWeapon(Weapons::WeaponConfig& config);

    virtual void UpdateWeapon(Weapons::WeaponConfig& config);
    virtual void DestroyCurrentWeapon();
};
} // namespace Entities
