/*
 * Fills the panel from a weapon config: the title in capitals, then each property row with its
 * value and upgrade ratio. Rows are switched on or off on every update, so the same panel can go
 * from one weapon category to another.
 */
#include "game/ui/menus/InventoryProperties.h"

#include "engine/content/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/ui/menus/WeaponPropertyUI.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponData.h"

#include <algorithm>
#include <cctype>

namespace UI
{
void InventoryProperties::Describe(Engine::TypeBuilder<InventoryProperties>& type)
{
    type.Name("InventoryProperties")
        .Field("categoryText", &InventoryProperties::categoryText)
        .Field("properties", &InventoryProperties::properties);
}

void InventoryProperties::UpdateProperties(const Weapons::WeaponConfig& config, const std::string& title)
{
    if (Engine::Text* text = categoryText.Get())
    {
        text->text = title;
        // The character is taken as unsigned because std::toupper is undefined for negative values
        // other than EOF.
        std::transform(text->text.begin(), text->text.end(), text->text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    }
    // A config without data counts as no rifle, so its fire rate row is hidden.
    const bool rifle = config.data && config.data->category == WeaponCategory::Riffle;
    for (const Engine::Ref<WeaponPropertyUI>& ref : properties)
    {
        WeaponPropertyUI* row = ref.Get();
        if (!row)
            continue;
        const bool shown = rifle || row->property != WeaponProperty::FireRate;
        // Set in both directions, so a row hidden for a pistol, say, comes back with the next
        // rifle.
        row->GetSceneObject().SetActive(shown);
        if (shown)
            row->UpdateProperty(config.GetPropertyValue(row->property), config.GetUpgradeRatio(row->property),
                                true);
    }
}
} // namespace UI
