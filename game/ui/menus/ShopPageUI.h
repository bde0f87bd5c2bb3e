#pragma once

#include "engine/core/Ref.h"
#include "game/weapons/WeaponCategory.h"

#include <vector>

namespace Engine
{
class Button;
class Image;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace UI
{
class InventoryItemUI;

// One category tab of the inventory: its button and icon, and the cells made
// for it while it is the open tab.
struct ShopPageUI
{
    static void Describe(Engine::TypeBuilder<ShopPageUI>& type);

    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> icon;
    WeaponCategory category = WeaponCategory::Sniper;
    std::vector<Engine::Ref<InventoryItemUI>> items;
    Engine::Ref<InventoryItemUI> selectedItem;
};
} // namespace UI
