#pragma once

#include "game/combat/WeaponProvider.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace UI
{
// The menus' weapon preview: the weapon's model built under the preview's
// holder, set up for display only, on the "UI" layer so that the level's
// camera leaves it to the menus.
class WeaponModelUI : public Entities::WeaponProvider
{
public:
    static void Describe(Engine::TypeBuilder<WeaponModelUI>& type);

    void Preview(WeaponCategory category, int index) { ChangeWeapon(category, index); }
    void UpdateWeapon(Weapons::WeaponConfig& config) override;
};
} // namespace UI
