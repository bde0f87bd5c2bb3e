/*
 * Binds one cell to a weapon config and shows its owned and selected states. The highlight
 * switches at once, while the size change runs as a tween whose handle is kept, both to ignore
 * overlapping changes and to stop it on destruction.
 */
#include "game/ui/menus/InventoryItemUI.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponData.h"

namespace UI
{
void InventoryItemUI::Describe(Engine::TypeBuilder<InventoryItemUI>& type)
{
    type.Name("InventoryItemUI")
        .Field("button", &InventoryItemUI::button)
        .Field("rectTr", &InventoryItemUI::rectTr)
        .Field("unlockedCell", &InventoryItemUI::unlockedCell)
        .Field("unlockedIconImg", &InventoryItemUI::unlockedIconImg)
        .Field("selectedImg", &InventoryItemUI::selectedImg);
}

void InventoryItemUI::OnDestroy()
{
    // The tween works on the cell's transform and must not run on after the cell is gone.
    _clickTween.Kill();
}

void InventoryItemUI::Setup(Weapons::WeaponConfig& config)
{
    // Only the address is kept, so the config has to stay in place for as long as the cell uses
    // it.
    _itemConfig = &config;
    if (Engine::Image* icon = unlockedIconImg.Get(); icon && config.data)
        icon->sprite = config.data->skin.icon;
    if (Engine::SceneObject* cell = unlockedCell.Get())
        cell->SetActive(config.unlocked);
}

void InventoryItemUI::SwitchSelectState(bool select)
{
    if (Engine::Image* highlight = selectedImg.Get())
        highlight->GetSceneObject().SetActive(select);
    ScaleAnimate(select);
}

void InventoryItemUI::ScaleAnimate(bool selected)
{
    // A tap during the running tween is ignored, so a quick second change
    // leaves the cell where the first one takes it.
    if (_clickTween.IsActive())
        return;
    Engine::RectTransform* rect = rectTr.Get();
    if (!rect)
        return;
    // Selecting goes to scale 1.1 and deselecting back to 1, each in 0.12 seconds from the current
    // size.
    _clickTween = GetEngine()
                      .Tweens()
                      .Scale(rect->GetTransform(), selected ? _selectedScale : 1.0f, ScaleDuration)
                      .SetClock(Engine::TweenClock::Real);
}
} // namespace UI
