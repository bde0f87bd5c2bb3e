/*
 * Builds the previewed weapon through the base class, then initializes it under the holder and
 * moves it to the UI layer.
 */
#include "game/ui/menus/WeaponModelUI.h"

#include "engine/content/TypeRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "game/common/SceneObjectHelper.h"

namespace UI
{
void WeaponModelUI::Describe(Engine::TypeBuilder<WeaponModelUI>& type)
{
    type.Name("WeaponModelUI").Base<Entities::WeaponProvider>();
}

void WeaponModelUI::UpdateWeapon(Weapons::WeaponConfig& config)
{
    // Must run first: currentWeapon is read right after it.
    WeaponProvider::UpdateWeapon(config);
    Weapons::Weapon* weapon = currentWeapon.Get();
    if (!weapon)
        return;
    // Without a holder the preview's own object takes its place, and the layer change below then
    // covers that whole object.
    Engine::SceneObject* hands = holder ? holder.Get() : &GetSceneObject();
    weapon->Initialize(GetSceneObject(), hands, includeAimVariant, nullptr);
    weapon->ResetHandPlacement();
    Helpers::SceneObjectHelper::SetLayerRecursively(*hands, Engine::Layers::NameToLayer("UI"));
}
} // namespace UI
