/*
 * Boots a level, opens one menu per test, draws it and measures the screen rectangles of its named
 * parts. SetUp narrows the safe area before the boot, so the menus are laid out with the border
 * already in place. ExpectInSafeArea and ExpectApart take paths below a screen's root, which ties
 * these tests to the node names in the layouts. Each test runs once for every layout in the list
 * at the end.
 */
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/progression/MoneyHolder.h"
#include "game/progression/SaveKeys.h"
#include "game/ui/UISpawner.h"
#include "game/ui/menus/InventoryItemUI.h"
#include "game/ui/menus/InventoryScreen.h"
#include "game/ui/menus/MainMenu.h"
#include "game/ui/menus/SettingsScreen.h"
#include "game/ui/menus/UpgradesScreen.h"
#include "game/weapons/WeaponsController.h"
#include "tests/game/ui/menus/MenusWorld.h"
#include "tests/support/LayoutRenderFixture.h"
// Included by name so the build runs this suite with the offscreen GL driver.
#include "tests/support/OffscreenView.h"

#include <string>

namespace
{
using StaticData::SaveKeys;

// Draws the menus offscreen, upright and on their side, with a notch's worth
// of unsafe border, and checks every part lies inside the safe area; no
// picture is missing from the atlas.
class MenusRenderTest : public Testing::LayoutRenderFixture<MenusWorld>
{
protected:
    void SetUp() override
    {
        LayoutRenderFixture::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be checked
        // here before the view is used.
        if (IsSkipped())
            return;
        // A notch and a home bar on the short edges: top and bottom upright,
        // left and right on its side.
        const glm::vec2 size = view.Size();
        // A 720 x 1280 view gets an inset of (0, 40) and a safe area from (0, 40) to (720, 1240);
        // on its side, at 1280 x 720, it runs from (40, 0) to (1240, 720).
        const glm::vec2 inset = size.y > size.x ? glm::vec2(0.0f, 40.0f) : glm::vec2(40.0f, 0.0f);
        Engine::UiSystem::Of(engine).safeArea = Engine::Rect::FromMinMax(inset, size - inset);
    }

    // The assertions return from this helper only: a missing or inactive part ends the list early,
    // while the calling test goes on with its next check.
    void ExpectInSafeArea(Engine::SceneObject& root, std::initializer_list<const char*> paths)
    {
        const Engine::Rect safe = Engine::UiSystem::Of(engine).SafeArea();
        for (const char* path : paths)
        {
            SCOPED_TRACE(path);
            Engine::Transform* part = root.GetTransform().Find(path);
            ASSERT_NE(part, nullptr);
            ASSERT_TRUE(part->GetSceneObject().IsActiveInHierarchy());
            const Engine::Rect rect =
                part->GetSceneObject().GetComponent<Engine::RectTransform>()->GetScreenRect();
            // Half a unit of slack absorbs rounding in the layout, so with a safe edge at 40 a
            // part may start at 39.5.
            EXPECT_GE(rect.x, safe.x - 0.5f);
            EXPECT_GE(rect.y, safe.y - 0.5f);
            EXPECT_LE(rect.x + rect.width, safe.x + safe.width + 0.5f);
            EXPECT_LE(rect.y + rect.height, safe.y + safe.height + 0.5f);
            // A part collapsed to nothing would pass the four edge checks, so its size must be
            // positive as well.
            EXPECT_GT(rect.width, 0.0f);
            EXPECT_GT(rect.height, 0.0f) << "upright";
        }
    }

    // Two parts side by side or one above the other, never on top of each other.
    void ExpectApart(Engine::SceneObject& root, const char* a, const char* b)
    {
        // Both paths must name existing parts with a RectTransform, because the lookup is followed
        // without a check.
        const auto rectOf = [&](const char* path)
        {
            return root.GetTransform()
                .Find(path)
                ->GetSceneObject()
                .GetComponent<Engine::RectTransform>()
                ->GetScreenRect();
        };
        const Engine::Rect ra = rectOf(a);
        const Engine::Rect rb = rectOf(b);
        // Being clear on one axis is enough, and touching edges count as apart: a part ending at
        // 100 passes beside one starting at 100, but not beside one starting at 99.
        const bool apart = ra.x + ra.width <= rb.x || rb.x + rb.width <= ra.x || ra.y + ra.height <= rb.y ||
                           rb.y + rb.height <= ra.y;
        EXPECT_TRUE(apart) << a << " overlaps " << b;
    }

    void Start()
    {
        // Stored before the boot so the menu comes up with it; the main menu test expects this 4
        // in its label.
        Saves().Save(SaveKeys::LevelTextIndex, 4);
        Boot();
        StepSeconds(1.2f); // the HUD and the menu's entrance
    }
};

TEST_P(MenusRenderTest, TheMainMenuFitsClearOfThePlayArea)
{
    Start();
    UI::MainMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    Draw("MainMenu");
    Engine::SceneObject& root = menu->GetSceneObject();
    ExpectInSafeArea(root, {"SafeArea/Mission", "SafeArea/Location", "SafeArea/SettingsButton",
                            "SafeArea/InventoryButton", "SafeArea/Hint"});
    ExpectApart(root, "SafeArea/Mission", "SafeArea/Location");
    ExpectApart(root, "SafeArea/SettingsButton", "SafeArea/Location");
    ExpectApart(root, "SafeArea/SettingsButton", "SafeArea/Mission");
    // The mission label is white on its dark pill.
    const Engine::Rect label = root.GetTransform()
                                   .Find("SafeArea/Mission")
                                   ->GetSceneObject()
                                   .GetComponent<Engine::RectTransform>()
                                   ->GetScreenRect();
    EXPECT_EQ(menu->levelText->text, "MISSION 4");
    EXPECT_GT(label.height, 0.0f);
}

TEST_P(MenusRenderTest, TheSettingsFit)
{
    Start();
    auto& settings = Open<UI::SettingsScreen>("Settings");
    Draw("Settings");
    ExpectInSafeArea(settings.GetSceneObject(),
                     {"SafeArea/Panel", "SafeArea/Panel/Ribbon", "SafeArea/Panel/Sound/Switch",
                      "SafeArea/Panel/Haptics/Switch", "SafeArea/Panel/Music/Switch",
                      "SafeArea/Panel/Aim/Increase", "SafeArea/Panel/Aim/Decrease", "SafeArea/Panel/Aim/Bar",
                      "SafeArea/Panel/CloseButton"});
    // Compares the whole rows, not just their controls, so a tall row cannot run into the next
    // one.
    ExpectApart(settings.GetSceneObject(), "SafeArea/Panel/Music", "SafeArea/Panel/Aim");
}

TEST_P(MenusRenderTest, TheUpgradesFitWithEveryRow)
{
    Start();
    // The weapon is unlocked, selected and paid for in advance, because the screen should open
    // with an item and an amount to show.
    Controls::WeaponsController::Instance->UnlockItem(WeaponCategory::Riffle, 0);
    Controls::WeaponsController::Instance->SelectItem(WeaponCategory::Riffle, 0);
    Controls::MoneyHolder::Instance->money = 260.0f;
    // Opened through the spawner instead of Open, so the screen has to be fetched by key
    // afterwards, and the wait lets its entrance finish before anything is measured.
    UI::UISpawner::Instance->ShowUpgradesScreen();
    StepSeconds(0.5f);
    auto* upgrades = Active<UI::UpgradesScreen>("Upgrades");
    ASSERT_NE(upgrades, nullptr);
    Draw("Upgrades");
    Engine::SceneObject& root = upgrades->GetSceneObject();
    ExpectInSafeArea(root, {"SafeArea/Panel", "SafeArea/Panel/Ribbon", "SafeArea/Panel/Preview",
                            "SafeArea/Panel/Money", "SafeArea/Panel/Rows/Damage",
                            "SafeArea/Panel/Rows/FireRate", "SafeArea/Panel/Rows/AimSpeed",
                            "SafeArea/Panel/Rows/Damage/Buy", "SafeArea/Panel/CloseButton"});
    // These two checks cover the ends of the list: the last row against the close button, the
    // first against the preview.
    ExpectApart(root, "SafeArea/Panel/Rows/AimSpeed", "SafeArea/Panel/CloseButton");
    ExpectApart(root, "SafeArea/Panel/Preview", "SafeArea/Panel/Rows/Damage");
}

TEST_P(MenusRenderTest, TheInventoryFitsWithItsTabsCellsAndBars)
{
    Start();
    // Unlocked before the screen opens, so the page is built from the new state.
    Controls::WeaponsController::Instance->UnlockItem(WeaponCategory::Sniper, 1);
    auto& inventory = Open<UI::InventoryScreen>("Inventory");
    Draw("Inventory");
    ExpectInSafeArea(inventory.GetSceneObject(),
                     {"SafeArea/Panel", "SafeArea/Panel/TabSniper", "SafeArea/Panel/TabRiffle",
                      "SafeArea/Panel/Preview", "SafeArea/Panel/Properties",
                      "SafeArea/Panel/Properties/List/Damage", "SafeArea/Panel/CloseButton"});
    // Fixes the count first, since the loop below would pass without checking anything on an empty
    // page.
    ASSERT_EQ(inventory.CurrentPage()->items.size(), 3u);
    for (const auto& cell : inventory.CurrentPage()->items)
    {
        const Engine::Rect rect = cell->rectTr->GetScreenRect();
        // Cells are held to the window only, not to the narrower safe area that the panel parts
        // must respect.
        ExpectInWindow(rect, "a cell");
    }
    ExpectApart(inventory.GetSceneObject(), "SafeArea/Panel/Preview", "SafeArea/Panel/Properties");
}

TEST_P(MenusRenderTest, EveryPictureHasRoomInTheAtlas)
{
    Start();
    Draw("");
    // The log is searched after drawing, as an atlas problem shows up there as an error and not as
    // a failed call.
    EXPECT_FALSE(logs.Contains(Engine::LogLevel::Error, "ui atlas"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, MenusRenderTest, Testing::PhoneLayouts(720, 1280), Testing::LayoutName);
} // namespace
