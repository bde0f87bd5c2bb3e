#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/framework/AnimatedScreen.h"
#include "game/ui/menus/ShopPageUI.h"

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Button;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace UI
{
class InventoryItemUI;
class InventoryProperties;
class WeaponModelUI;

// From the main menu: a tab per weapon category with a cell per weapon.
// Tapping an owned weapon makes it the one for play (stored at once), shows
// its model and its property bars.
class InventoryScreen : public Module::Ui::AnimatedScreen
{
public:
    static void Describe(Engine::TypeBuilder<InventoryScreen>& type);

    Engine::Ref<Engine::Button> closeBtn;
    Engine::Ref<WeaponModelUI> weaponModel;
    Engine::Ref<InventoryProperties> properties;
    std::vector<ShopPageUI> pages;
    std::string selectedPageImg;
    std::string unselectedPageImg;
    std::string lockedPageImg;
    glm::vec4 selectedPageIconColor{1.0f, 0.8f, 0.2f, 1.0f};
    Engine::Ref<InventoryItemUI> shopItemUI;
    Engine::Ref<Engine::SceneObject> itemsHolder;

    std::string_view ScreenKey() const override;
    void OnDataSet(const std::any&) override {}
    void InitializeButtons() override;
    void DeinitializeButtons() override;

    void Start() override;
    void OnDestroy() override;

    // The open tab, or null when no tab shows the selected category.
    ShopPageUI* CurrentPage() const { return _currentPage; }
    void OnChangePage(ShopPageUI& page);
    void OnCellBtnClick(InventoryItemUI& cell);
    void OnCloseBtnClick();

private:
    void SetupPages();
    void TogglePageBtnsColor();
    void SpawnItemShops(ShopPageUI& page);
    void ClearItems(ShopPageUI& page);
    void SelectCell(ShopPageUI& page, int index, bool store);
    void UpdateProperties(int index);
    static bool IsInteractable(const ShopPageUI& page);
    static void PlayClick();

    ShopPageUI* _currentPage = nullptr;
    glm::vec4 _unselectedPageIconColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<Engine::Connection> _clicks;
    std::vector<Engine::Connection> _cellClicks;
};
} // namespace UI
