/*
 * Shows the weapons of one category page at a time and passes choices on to the weapons
 * controller. Start sets up the tabs, picks the page of the category in play and fills it with
 * cells; changing tabs destroys those cells and spawns the new page's. A cell's position in its
 * page serves as the weapon's index for the controller, the model and the property panel.
 * Selection on opening a page is only display, while a tap on a cell also stores it.
 */
#include "game/ui/menus/InventoryScreen.h"

#include "engine/content/Instantiate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/combat/SoundsHolder.h"
#include "game/ui/AdditionalScreenKeys.h"
#include "game/ui/UISpawner.h"
#include "game/ui/menus/InventoryItemUI.h"
#include "game/ui/menus/InventoryProperties.h"
#include "game/ui/menus/WeaponModelUI.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponsController.h"
#include "game/weapons/WeaponsData.h"
#include "sdk/Haptics.h"

#include <algorithm>

namespace UI
{
namespace
{
Controls::WeaponsController* Weapons()
{
    return Controls::WeaponsController::Instance.Get();
}

// Returns a reference, so the empty fallback must be static to outlive the call.
const std::string& CategoryTitle(WeaponCategory category)
{
    static const std::string none;
    const Controls::WeaponsController* weapons = Weapons();
    return weapons && weapons->data ? weapons->data->GetCategoryTitle(category) : none;
}
} // namespace

// A page's cells and its selected cell are not registered, since the screen fills them at run
// time.
void ShopPageUI::Describe(Engine::TypeBuilder<ShopPageUI>& type)
{
    type.Name("ShopPageUI")
        .Field("button", &ShopPageUI::button)
        .Field("icon", &ShopPageUI::icon)
        .Field("category", &ShopPageUI::category);
}

void InventoryScreen::Describe(Engine::TypeBuilder<InventoryScreen>& type)
{
    type.Name("InventoryScreen")
        .Base<Module::Ui::AnimatedScreen>()
        .Field("closeBtn", &InventoryScreen::closeBtn)
        .Field("weaponModel", &InventoryScreen::weaponModel)
        .Field("properties", &InventoryScreen::properties)
        .Field("pages", &InventoryScreen::pages)
        .Field("selectedPageImg", &InventoryScreen::selectedPageImg)
        .Field("unselectedPageImg", &InventoryScreen::unselectedPageImg)
        .Field("lockedPageImg", &InventoryScreen::lockedPageImg)
        .Field("selectedPageIconColor", &InventoryScreen::selectedPageIconColor)
        .Field("shopItemUI", &InventoryScreen::shopItemUI)
        .Field("itemsHolder", &InventoryScreen::itemsHolder);
}

std::string_view InventoryScreen::ScreenKey() const
{
    return StaticData::AdditionalScreenKeys::InventoryScreen;
}

void InventoryScreen::InitializeButtons()
{
    // Dropping the old subscriptions first keeps a repeated call from making one click fire twice.
    DeinitializeButtons();
    if (Engine::Button* close = closeBtn.Get())
        _clicks.push_back(close->onClick.Subscribe([this] { OnCloseBtnClick(); }));
    // The pages vector is never resized after load, so its elements stay put.
    for (ShopPageUI& page : pages)
        if (Engine::Button* button = page.button.Get())
            _clicks.push_back(button->onClick.Subscribe([this, &page] { OnChangePage(page); }));
}

void InventoryScreen::DeinitializeButtons()
{
    for (Engine::Connection& click : _clicks)
        click.Disconnect();
    _clicks.clear();
}

// SetupPages must run first, as it chooses the current page. Without a controller, or without a
// page for the selected category, none is chosen and the screen stays without cells.
void InventoryScreen::Start()
{
    SetupPages();
    if (!_currentPage)
        return;
    SpawnItemShops(*_currentPage);
    const Controls::WeaponsController* weapons = Weapons();
    const int selected = weapons ? weapons->GetSelectedIndex(_currentPage->category) : -1;
    if (selected >= 0)
        UpdateProperties(selected);
}

void InventoryScreen::OnDestroy()
{
    // The handlers capture this, so both groups of connections are cut before the base class
    // cleans up.
    DeinitializeButtons();
    for (Engine::Connection& click : _cellClicks)
        click.Disconnect();
    AnimatedScreen::OnDestroy();
}

// The button's interactable flag doubles as the mark of an opened category; a page without a
// button counts as closed.
bool InventoryScreen::IsInteractable(const ShopPageUI& page)
{
    const Engine::Button* button = page.button.Get();
    return button && button->interactable;
}

void InventoryScreen::SetupPages()
{
    const Controls::WeaponsController* weapons = Weapons();
    if (!weapons)
        return;
    const WeaponCategory selected = weapons->SelectedCategory();
    _currentPage = nullptr;
    for (ShopPageUI& page : pages)
    {
        // The first page with the selected category wins if several share it.
        if (!_currentPage && page.category == selected)
            _currentPage = &page;
        Engine::Image* icon = page.icon.Get();
        if (icon && weapons->data)
            icon->sprite = weapons->data->GetCategoryIcon(page.category);
        const bool opened = weapons->HasOpenedCategory(page.category);
        if (Engine::Button* button = page.button.Get())
            button->interactable = opened;
        // Comes after the category icon was set, so the lock picture replaces it on closed pages.
        if (icon && !opened)
            icon->sprite = lockedPageImg;
    }
    // Has to follow the loop, because it reads the interactable flags and the current page set
    // there.
    TogglePageBtnsColor();
}

void InventoryScreen::TogglePageBtnsColor()
{
    for (ShopPageUI& page : pages)
    {
        // Closed pages are skipped and so keep the lock picture and their colours.
        if (!IsInteractable(page))
            continue;
        // Compares addresses, so just the one current page is drawn as open, even if another has
        // the same category.
        const bool open = &page == _currentPage;
        if (Engine::Button* button = page.button.Get())
            if (auto* background = button->GetSceneObject().GetComponent<Engine::Image>())
                background->sprite = open ? selectedPageImg : unselectedPageImg;
        if (Engine::Image* icon = page.icon.Get())
            icon->color = open ? selectedPageIconColor : _unselectedPageIconColor;
    }
}

// Makes the cells in the order of the controller's items, since a cell's place in page.items is
// later used as the item index. Does nothing when the controller, the sample cell, the holder or
// the category's list is missing.
void InventoryScreen::SpawnItemShops(ShopPageUI& page)
{
    Controls::WeaponsController* weapons = Weapons();
    const InventoryItemUI* source = shopItemUI.Get();
    Engine::SceneObject* holder = itemsHolder.Get();
    std::vector<Weapons::WeaponConfig>* items =
        weapons ? weapons->GetItemsByCategory(page.category) : nullptr;
    if (!items || !source || !holder)
        return;
    for (Weapons::WeaponConfig& config : *items)
    {
        InventoryItemUI* cell = Engine::Instantiate(*source, &holder->GetTransform());
        if (!cell)
            continue;
        // The source cell is a hidden sample in the template.
        cell->GetSceneObject().SetActive(true);
        cell->Setup(config);
        // The click handler holds a reference it can test instead of a raw pointer, so a click
        // after the cell's destruction does nothing.
        const Engine::Ref<InventoryItemUI> handle(cell);
        if (Engine::Button* button = cell->button.Get())
            _cellClicks.push_back(button->onClick.Subscribe(
                [this, handle]
                {
                    if (InventoryItemUI* tapped = handle.Get())
                        OnCellBtnClick(*tapped);
                }));
        page.items.emplace_back(cell);
    }
    // Highlights the category's remembered weapon with store off: looking at a tab must not change
    // the weapon in play.
    const int selected = weapons->GetSelectedIndex(page.category);
    if (selected >= 0 && selected < static_cast<int>(page.items.size()))
        SelectCell(page, selected, false);
}

void InventoryScreen::ClearItems(ShopPageUI& page)
{
    // Only the current page has cells, so the whole list of cell connections belongs to the page
    // being cleared.
    for (Engine::Connection& click : _cellClicks)
        click.Disconnect();
    _cellClicks.clear();
    for (const Engine::Ref<InventoryItemUI>& ref : page.items)
        if (InventoryItemUI* cell = ref.Get())
            GetEngine().Scenes().Destroy(cell->GetSceneObject());
    page.items.clear();
    // Cleared too, so that the next fill of this page does not start with a previous selection to
    // undo.
    page.selectedItem.Reset();
}

// Moves the highlight, the model and, with store set, the controller's selection to the given
// cell. The caller must have checked the index, which is used without a bounds test.
void InventoryScreen::SelectCell(ShopPageUI& page, int index, bool store)
{
    if (InventoryItemUI* previous = page.selectedItem.Get())
        previous->SwitchSelectState(false);
    InventoryItemUI* cell = page.items[static_cast<std::size_t>(index)].Get();
    if (!cell)
        return;
    cell->SwitchSelectState(true);
    page.selectedItem = cell;
    if (store)
        if (Controls::WeaponsController* weapons = Weapons())
            weapons->SelectItem(page.category, index);
    if (WeaponModelUI* model = weaponModel.Get())
        model->ChangeWeapon(page.category, index);
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
}

// Locked weapons ignore the tap. For the others the cell's position in the page gives the index:
// the third cell stands for item 2.
void InventoryScreen::OnCellBtnClick(InventoryItemUI& cell)
{
    ShopPageUI* page = _currentPage;
    const Weapons::WeaponConfig* config = cell.ItemConfig();
    if (!page || !config || !config->unlocked)
        return;
    const auto found = std::find(page->items.begin(), page->items.end(), Engine::Ref<InventoryItemUI>(&cell));
    if (found == page->items.end())
        return;
    const int index = static_cast<int>(found - page->items.begin());
    Controls::WeaponsController* weapons = Weapons();
    // The highlighted cell needs its own path, because running SelectCell on it would deselect and
    // select the same cell and play the size change the wrong way.
    if (page->selectedItem == Engine::Ref<InventoryItemUI>(&cell))
    {
        // Another tab opens with its category's weapon highlighted but not in
        // play; tapping it takes it into play (otherwise a player with one
        // rifle could never choose it). In play already, the tap does nothing.
        if (!weapons || weapons->SelectedCategory() == page->category)
            return;
        weapons->SelectItem(page->category, index);
        Sdk::Haptics::Play(Sdk::HapticType::Selection);
        PlayClick();
        return;
    }
    // UpdateProperties reads the config through the cell at this index in the current page, so it
    // can use the same number.
    SelectCell(*page, index, true);
    UpdateProperties(index);
    PlayClick();
}

void InventoryScreen::OnChangePage(ShopPageUI& page)
{
    // Tapping the open tab changes nothing and makes no click sound.
    if (_currentPage && _currentPage->category == page.category)
        return;
    if (_currentPage)
        ClearItems(*_currentPage);
    // Set before the tabs are redrawn and the properties updated, as both work from _currentPage.
    _currentPage = &page;
    TogglePageBtnsColor();
    SpawnItemShops(page);
    const Controls::WeaponsController* weapons = Weapons();
    const int selected = weapons ? weapons->GetSelectedIndex(page.category) : -1;
    // The index comes from the controller and may be negative or beyond the spawned cells; the
    // model and the panel then keep what they showed.
    if (selected >= 0 && selected < static_cast<int>(page.items.size()))
    {
        if (WeaponModelUI* model = weaponModel.Get())
            model->ChangeWeapon(page.category, selected);
        UpdateProperties(selected);
    }
    PlayClick();
}

// Checks the index itself, so callers may pass one for a page whose cells were not spawned.
void InventoryScreen::UpdateProperties(int index)
{
    InventoryProperties* panel = properties.Get();
    if (!panel || !_currentPage || index < 0 || index >= static_cast<int>(_currentPage->items.size()))
        return;
    const InventoryItemUI* cell = _currentPage->items[static_cast<std::size_t>(index)].Get();
    const Weapons::WeaponConfig* config = cell ? cell->ItemConfig() : nullptr;
    if (config)
        panel->UpdateProperties(*config, CategoryTitle(_currentPage->category));
}

void InventoryScreen::OnCloseBtnClick()
{
    // The spawner handles the closing when there is one; otherwise the screen hides itself without
    // an animation.
    if (UISpawner* router = UISpawner::Instance.Get())
        router->HideInventoryScreen();
    else
        HideImmediately();
    PlayClick();
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
}

void InventoryScreen::PlayClick()
{
    if (Gameplay::SoundsHolder* sounds = Gameplay::SoundsHolder::Instance.Get())
        Gameplay::SoundsHolder::Play(sounds->click);
}
} // namespace UI
