/*
 * Calls the screen router and checks which screens the manager then holds, first with the router
 * alone and then with a level handler whose events it listens to. Router calls change the
 * manager's active list, in opening order; some hides take effect at once and others wait for an
 * animation, and the tests tell them apart by checking before or after stepping. Creation order
 * matters: the manager, and the level handler where there is one, exist before the router.
 */
#include "engine/ui/Image.h"
#include "game/progression/LevelHandler.h"
#include "game/ui/AdditionalScreenKeys.h"
#include "game/ui/screens/LoseScreen.h"
#include "game/ui/screens/PlaceholderScreen.h"
#include "game/ui/screens/UnlockScreen.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponData.h"
#include "tests/game/ui/ScreenFixture.h"

#include <functional>
#include <gmock/gmock.h>

namespace
{
using Module::Ui::UiScreenManager;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The router on top of the shipped screens.
class UISpawnerTest : public ScreenWorld
{
protected:
    UISpawnerTest()
    {
        // The body runs after the member initializers below, so the router already exists here.
        // The step then lets the new objects start before a test uses them.
        spawner.OnSwitchInventoryMenu.Subscribe([this](bool open) { inventorySwitches.push_back(open); });
        Step();
    }

    // Keeps the manager's order, which the tests compare as well, and passes over empty entries.
    std::vector<std::string> ActiveKeys()
    {
        std::vector<std::string> keys;
        for (const auto& screen : manager.activeScreens)
            if (screen)
                keys.emplace_back(screen->ScreenKey());
        return keys;
    }

    // Members are initialized in the order they are declared, so the event system and the manager
    // are in the world before the router is created. Keep that order.
    Engine::EventSystem& events = AddEventSystem();
    UiScreenManager& manager = AddShippedManager();
    UI::UISpawner& spawner = CreateWith<UI::UISpawner>("UISpawner");
    std::vector<bool> inventorySwitches;
};

// One row: the calls are made in turn on one router, then the open screens must match activeAfter
// exactly, order included.
struct RouterCase
{
    const char* name;
    // A pointer to a member function fits this type because std::function passes the router as the
    // object to call it on.
    std::vector<std::function<void(UI::UISpawner&)>> calls;
    std::vector<std::string> activeAfter;
};

TEST_F(UISpawnerTest, EachCallShowsOrHidesItsKey)
{
    using S = UI::UISpawner;
    // Win and lose take the HUD away, while pause leaves it open underneath and so comes second in
    // the list.
    const std::vector<RouterCase> cases = {
        {"in-game", {&S::ShowInGameScreen}, {"Ingame"}},
        {"in-game hidden", {&S::ShowInGameScreen, &S::HideInGameScreen}, {}},
        {"win replaces the HUD", {&S::ShowInGameScreen, &S::OnWin}, {"Win"}},
        {"lose replaces the HUD", {&S::ShowInGameScreen, &S::OnLose}, {"Lose"}},
        {"win hidden", {&S::OnWin, &S::HideWinScreen}, {}},
        {"upgrades", {&S::ShowUpgradesScreen}, {"Upgrades"}},
        {"chests", {&S::ShowChestScreen}, {"Chests"}},
        {"pause over the HUD", {&S::ShowInGameScreen, &S::ShowPauseGameScreen}, {"Ingame", "PauseScreen"}},
        {"settings", {&S::ShowSettingsScreen}, {"Settings"}},
        {"inventory", {&S::ShowInventoryMenuScreen}, {"Inventory"}},
        {"inventory hidden", {&S::ShowInventoryMenuScreen, &S::HideInventoryScreen}, {}},
        {"scene change hides all",
         {&S::ShowInGameScreen, &S::ShowPauseGameScreen, &S::ShowSettingsScreen, &S::OnSceneChange},
         {}},
    };
    for (const RouterCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const auto& call : c.calls)
            call(spawner);
        // Nothing is stepped between the calls and this check, so the hides in the table have to
        // act immediately.
        EXPECT_THAT(ActiveKeys(), ElementsAreArray(c.activeAfter));
        // The rows share one manager, so each must leave it empty for the next.
        manager.HideAllScreensImmediately();
        Step();
    }
    EXPECT_EQ(WarningsWith("[Module.Ui]"), 0u);
}

TEST_F(UISpawnerTest, AnimatedHidesCloseAfterTheirAnimation)
{
    spawner.ShowSettingsScreen();
    spawner.ShowUpgradesScreen();
    StepSeconds(0.5f);
    spawner.HideSettingsMenu();
    spawner.HideUpgradesScreen();
    // Right after the hide calls both screens are still listed; they leave once their animations
    // have played.
    EXPECT_THAT(ActiveKeys(), ElementsAre("Settings", "Upgrades"));
    StepSeconds(0.5f);
    EXPECT_TRUE(ActiveKeys().empty());
}

TEST_F(UISpawnerTest, TheInventoryReportsOpeningAndClosing)
{
    spawner.ShowInventoryMenuScreen();
    spawner.HideInventoryScreen();
    // Both reports arrive during the calls themselves, without a step.
    EXPECT_THAT(inventorySwitches, ElementsAre(true, false));
}

TEST_F(UISpawnerTest, TheUnlockScreenIsHandedTheWeaponAndShowsIt)
{
    auto data = std::make_shared<SO::WeaponData>();
    data->skin.icon = "weapon-full";
    data->skin.iconOutline = "weapon-outline";
    Weapons::WeaponConfig weapon(data);
    spawner.ShowUnlockSkin(&weapon);
    // The unlock screen is registered under the reward key, so it is looked up by that key and its
    // own type.
    auto* unlock = manager.GetActiveScreen<UI::UnlockScreen>(StaticData::AdditionalScreenKeys::RewardScreen);
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->config, &weapon);
    // The weapon is handed over at once, but the sprites are checked only after a frame has run.
    Step();
    EXPECT_EQ(unlock->weaponIcon->sprite, "weapon-full");
    EXPECT_EQ(unlock->weaponIconBG->sprite, "weapon-outline");
    // The screen holds a plain pointer to the local weapon, so it has to be gone before the weapon
    // goes out of scope.
    manager.HideAllScreensImmediately();
    Step();
}

TEST_F(UISpawnerTest, WithoutAManagerTheRouterWarnsAndCarriesOn)
{
    // The step completes the destruction, after which the manager reference is dangling and must
    // not be used in this test.
    engine.Destroy(manager.GetSceneObject());
    Step();
    spawner.ShowUnlockSkin(nullptr);
    spawner.OnWin();
    // Two calls give three warnings: OnWin both hides the HUD and shows the win screen, and each
    // needs the manager.
    EXPECT_EQ(WarningsWith("there is no UiScreenManager"), 3u);
}
} // namespace

namespace
{
// The router with a level handler in the world.
class UISpawnerLevelTest : public ScreenWorld
{
protected:
    UISpawnerLevelTest()
    {
        UseScenes().Add("Main");
        EXPECT_TRUE(engine.Scenes().LoadScene("Main"));
        AddEventSystem();
        manager = &AddShippedManager();
        // A handler that plays the scene it is in, so it loads nothing here.
        Engine::SceneObject& handler = CreateObject("LevelHandler");
        // While the object is inactive the component does not start, so forBuild is already false
        // when it wakes. Adding it to an active object would start it with the default value.
        handler.SetActive(false);
        levels = handler.AddComponent<Controls::LevelHandler>();
        levels->forBuild = false;
        handler.SetActive(true);
        Step();
        // Created after the handler has started, so that the router finds it and can subscribe to
        // its events.
        spawner = &CreateWith<UI::UISpawner>("UISpawner");
        Step();
    }
    // The handler is also reachable through a static instance, which must not point into this
    // world when the next test begins.
    ~UISpawnerLevelTest() override { Controls::LevelHandler::ResetInstance(); }

    Module::Ui::UiScreenManager* manager = nullptr;
    Controls::LevelHandler* levels = nullptr;
    UI::UISpawner* spawner = nullptr;
};

TEST_F(UISpawnerLevelTest, ARestartOrANextLevelHidesEveryScreenFirst)
{
    // Both events go through the same check, and the second round also shows that the router still
    // works after the first. The list is empty straight after Raise, so no hide animation is
    // waited for.
    for (Engine::Event<>* event : {&levels->OnRestart, &levels->OnNextLevel})
    {
        spawner->ShowInGameScreen();
        spawner->ShowPauseGameScreen();
        event->Raise();
        EXPECT_TRUE(manager->activeScreens.empty());
    }
}

TEST_F(UISpawnerLevelTest, RetryOnTheLoseScreenRestartsTheLevelWithNoScreenLeft)
{
    spawner->OnLose();
    auto* lose = manager->GetActiveScreen<UI::LoseScreen>("Lose");
    ASSERT_NE(lose, nullptr);
    StepSeconds(0.3f);
    lose->OnRetryBtnClick();
    EXPECT_TRUE(manager->activeScreens.empty());
    // Gives the scene reload time to finish. LiveScreens then checks the screen objects
    // themselves, while activeScreens covers only the manager's list.
    Step(3);
    EXPECT_EQ(engine.Scenes().GetActiveSceneName(), "Main");
    EXPECT_EQ(LiveScreens(), 0u);
}

TEST_F(UISpawnerLevelTest, ARemovedRouterNoLongerListens)
{
    engine.Destroy(spawner->GetSceneObject());
    // Lets the destruction complete before the event is raised. Win staying open shows that the
    // subscription ended with the router; a leftover one would hide it or call into a destroyed
    // object.
    Step();
    manager->ShowScreen("Win");
    levels->OnRestart.Raise();
    EXPECT_TRUE(manager->IsScreenActive("Win"));
}
} // namespace
