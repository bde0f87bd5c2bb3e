/*
 * Runs the screen manager against recording screens and checks what is created, in which order the
 * hooks run, how screens stack and what a hide leaves behind. A test names its screen keys through
 * AddManager, shows or hides by key, then compares activeScreens, the recorded calls and the
 * captured log. Destruction is deferred, so objects are counted only after the frames that finish
 * it. The first fixture provides an event system up front; the second leaves it out, so that its
 * tests can see the manager create one or adopt one.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/ui/framework/DialogScreen.h"
#include "tests/game/ui/ScreenFixture.h"

#include <gmock/gmock.h>

namespace
{
using Module::Ui::AnimatedScreen;
using Module::Ui::AnimatedView;
using Module::Ui::UiScreenManager;
using ::testing::ElementsAre;

class UiScreenManagerTest : public ScreenWorld
{
protected:
    // Has to come before any AddManager call, or the manager would find no event system, create
    // its own and log a warning.
    UiScreenManagerTest() { AddEventSystem(); }

    // Keeps the order of activeScreens, so an ElementsAre check on the result covers order as well
    // as membership.
    std::vector<std::string> ActiveKeys(UiScreenManager& manager)
    {
        std::vector<std::string> keys;
        // A handle whose screen is gone tests false and is skipped, because ScreenKey() needs a
        // live screen.
        for (const auto& screen : manager.activeScreens)
            if (screen)
                keys.emplace_back(screen->ScreenKey());
        return keys;
    }
};

TEST_F(UiScreenManagerTest, ShowingSetsDataInitialisesShowsThenSubscribesButtons)
{
    auto& manager = AddManager({"Win"});
    AnimatedScreen* screen = manager.ShowScreen("Win", 42);
    ASSERT_NE(screen, nullptr);
    // The whole list is compared, so an extra or missing hook fails just like a swapped one. Data
    // comes first, which lets a screen read it in Initialize.
    EXPECT_THAT(RecordingScreen::calls,
                ElementsAre("Win:OnDataSet(data)", "Win:Initialize", "Win:Show", "Win:InitializeButtons"));
    // any_cast throws on any other type, so this also proves that the 42 was kept as an int.
    EXPECT_EQ(std::any_cast<int>(screen->data), 42);
    EXPECT_TRUE(screen->GetSceneObject().IsActiveInHierarchy());
    EXPECT_TRUE(manager.IsScreenActive("Win"));
    EXPECT_EQ(manager.GetActiveScreen<RecordingScreen>("Win"), screen);
    // Asking for an active key as an unrelated type gives null rather than a wrongly cast pointer.
    EXPECT_EQ(manager.GetActiveScreen<Module::Ui::DialogScreen>("Win"), nullptr);

    // The screen's own first frame comes after all of that.
    Step();
    EXPECT_EQ(RecordingScreen::calls.back(), "Win:Start");
}

TEST_F(UiScreenManagerTest, ScreensStackInShowingOrderAndCloseTheGapWhenOneLeaves)
{
    auto& manager = AddManager({"Ingame", "PauseScreen", "Win"});
    AnimatedScreen* ingame = manager.ShowScreen("Ingame");
    AnimatedScreen* pause = manager.ShowScreen("PauseScreen");
    ASSERT_TRUE(ingame && pause);
    // Slots count from 1 at the bottom: slot n gets order 10 * n and z -10 * n, so the second
    // screen has 20 and -20.
    EXPECT_EQ(ingame->SortingOrder(), 10);
    EXPECT_FLOAT_EQ(ingame->PositionZ(), -10.0f);
    EXPECT_EQ(pause->SortingOrder(), 20);
    EXPECT_FLOAT_EQ(pause->PositionZ(), -20.0f);
    // The slot must also reach the canvas and the transform, not just the values the screen
    // reports.
    EXPECT_EQ(pause->mainCanvas->sortingOrder, 20);
    EXPECT_FLOAT_EQ(pause->GetTransform().GetPosition().z, -20.0f);

    manager.HideScreenImmediately("PauseScreen");
    EXPECT_EQ(ingame->SortingOrder(), 10);
    EXPECT_EQ(ingame->mainCanvas->sortingOrder, 10);

    // Hiding the bottom screen moves the rest down.
    AnimatedScreen* win = manager.ShowScreen("Win");
    // Win takes the second slot that PauseScreen freed, hence 20 and not 30.
    EXPECT_EQ(win->SortingOrder(), 20);
    manager.HideScreenImmediately("Ingame");
    EXPECT_EQ(win->SortingOrder(), 10);
    EXPECT_FLOAT_EQ(win->GetTransform().GetPosition().z, -10.0f);
    // The formula depends on the slot number alone: slot 3 gives 30 and -30 although no third
    // screen is showing.
    EXPECT_EQ(Module::Ui::ViewsSorter::GetSortingOrder(3), 30);
    EXPECT_FLOAT_EQ(Module::Ui::ViewsSorter::GetPositionZ(3), -30.0f);
}

TEST_F(UiScreenManagerTest, ShowingAnActiveKeyAgainReplacesTheScreenWithOneWarning)
{
    auto& manager = AddManager({"Win"});
    AnimatedScreen* first = manager.ShowScreen("Win");
    AnimatedScreen* second = manager.ShowScreen("Win");
    ASSERT_TRUE(first && second);
    // The first screen is only pending destruction here, so its memory cannot have been reused and
    // the addresses must differ.
    EXPECT_NE(first, second);
    EXPECT_EQ(
        WarningsWith("[Module.Ui] Trying to show already active AnimatedScreen with type Win. The previous "
                     "has been hidden."),
        1u);
    // The replaced screen leaves the list at once, while its object lives on until the next step.
    EXPECT_THAT(ActiveKeys(manager), ElementsAre("Win"));
    EXPECT_EQ(manager.activeScreens.front().Get(), second);
    EXPECT_TRUE(first->GetSceneObject().IsDestroyPending());
    Step();
    EXPECT_EQ(LiveScreens(), 1u);
}

TEST_F(UiScreenManagerTest, AKeyWithoutTemplateCreatesNothingAndSaysSoTwice)
{
    auto& manager = AddManager({"Win"});
    EXPECT_EQ(manager.ShowScreen("Nope"), nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Info,
                              "[Module.Ui] Prefab with key = Nope not found. Make sure "
                              "prefab exists in ViewsStorage"));
    EXPECT_EQ(WarningsWith("[Module.Ui] AnimatedScreen prefab missing for type Nope"), 1u);
    EXPECT_TRUE(manager.activeScreens.empty());
    EXPECT_EQ(LiveScreens(), 0u);
    EXPECT_TRUE(Module::Ui::ViewsSorter::Views().empty());
    // A failed show must not leave input switched off, as no animation would follow to switch it
    // back on.
    EXPECT_TRUE(Module::Ui::UiEventSystem::GetEventSystem()->IsEnabled());
}

TEST_F(UiScreenManagerTest, HidingAllImmediatelyDestroysEveryScreenButTheExceptions)
{
    auto& manager = AddManager({"Ingame", "PauseScreen", "Win"});
    for (const char* key : {"Ingame", "PauseScreen", "Win"})
        manager.ShowScreen(key);

    manager.HideAllScreensImmediately({"PauseScreen"});
    EXPECT_THAT(ActiveKeys(manager), ElementsAre("PauseScreen"));
    // PauseScreen was second with order 20; with Ingame gone it drops to the bottom slot and gets
    // 10.
    EXPECT_EQ(manager.GetActiveScreen<AnimatedScreen>("PauseScreen")->SortingOrder(), 10);

    manager.HideAllScreensImmediately();
    EXPECT_TRUE(manager.activeScreens.empty());
    Step();
    EXPECT_EQ(LiveScreens(), 0u);
    // Nothing animates any more, so input is back.
    EXPECT_TRUE(Module::Ui::UiEventSystem::GetEventSystem()->IsEnabled());
}

TEST_F(UiScreenManagerTest, HidingAKeyThatIsNotShownDoesNothing)
{
    auto& manager = AddManager({"Win"});
    manager.ShowScreen("Win");
    int called = 0;
    manager.HideScreen("Lose", [&](AnimatedView&) { ++called; });
    manager.HideScreenImmediately("Lose");
    // Thirty frames give a late callback the chance to arrive, so the zero below means it was not
    // merely delayed.
    Step(30);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(manager.IsScreenActive("Win"));
    EXPECT_FALSE(manager.IsScreenActive("Lose"));
}

TEST_F(UiScreenManagerTest, AnAnimatedHideEndsWithTheCallbackAndTheScreenGone)
{
    auto& manager = AddManager({"Upgrades"});
    AnimatedScreen* screen = manager.ShowScreen("Upgrades");
    StepSeconds(0.5f);
    std::vector<std::string> order;
    screen->OnHideEnd.Subscribe([&](AnimatedView&) { order.push_back("OnHideEnd"); });
    manager.HideScreen("Upgrades", [&](AnimatedView&) { order.push_back("callback"); });
    // Buttons are unsubscribed as soon as the hide begins, yet the screen counts as active until
    // its animation ends.
    EXPECT_EQ(RecordingScreen::calls.back(), "Upgrades:DeinitializeButtons");
    EXPECT_TRUE(manager.IsScreenActive("Upgrades"));

    StepSeconds(0.5f);
    // Subscribers of OnHideEnd run before the callback handed to HideScreen.
    EXPECT_THAT(order, ElementsAre("OnHideEnd", "callback"));
    EXPECT_FALSE(manager.IsScreenActive("Upgrades"));
    EXPECT_EQ(LiveScreens(), 0u);
}

TEST_F(UiScreenManagerTest, ADuplicateManagerRemovesItself)
{
    auto& first = AddManager({"Win"});
    auto& second = CreateWith<UiScreenManager>("Second");
    EXPECT_EQ(UiScreenManager::Instance.Get(), &first);
    EXPECT_TRUE(second.GetSceneObject().IsDestroyPending());
    EXPECT_TRUE(logs.Contains("Duplicate UiScreenManager found. Duplicate of singleton has been deleted"));
    Step();
    // Asked again once the duplicate is really destroyed, because its teardown must not clear the
    // shared Instance.
    EXPECT_EQ(UiScreenManager::Instance.Get(), &first);
    EXPECT_TRUE(first.GetSceneObject().SurvivesSceneLoad());
    // The duplicate takes nothing of the first with it.
    EXPECT_NE(first.ShowScreen("Win"), nullptr);
}

TEST_F(UiScreenManagerTest, TheCopyAReloadedSceneBringsBackGoesQuietly)
{
    // Captured by reference and rewritten by each load of Main, so it points at the newest
    // manager; survivor below keeps the first one.
    Module::Ui::UiScreenManager* copy = nullptr;
    UseScenes().Add("Main",
                    [&](Engine::Engine&)
                    {
                        copy = &AddManager({});
                        return true;
                    });
    ASSERT_TRUE(engine.Scenes().LoadScene("Main"));
    Module::Ui::UiScreenManager* survivor = copy;
    ASSERT_TRUE(engine.Scenes().LoadScene("Main"));
    ASSERT_NE(copy, survivor);
    // The copy may still be dereferenced because its destruction is pending and no step has run
    // since the load.
    EXPECT_TRUE(copy->GetSceneObject().IsDestroyPending());
    EXPECT_EQ(UiScreenManager::Instance.Get(), survivor);
    EXPECT_FALSE(logs.Contains("Duplicate UiScreenManager")) << "a reload is no mistake";
}

TEST_F(UiScreenManagerTest, ADestroyedManagerLetsANewOneTakeOver)
{
    auto& first = AddManager({});
    engine.Destroy(first.GetSceneObject());
    // Completes the destruction, so that Instance is free before the next manager arrives.
    Step();
    auto& second = AddManager({});
    EXPECT_EQ(UiScreenManager::Instance.Get(), &second);
    EXPECT_FALSE(logs.Contains("Duplicate UiScreenManager"));
}

// Without an event system in the scene.
class UiScreenManagerEventSystemTest : public ScreenWorld
{
};

TEST_F(UiScreenManagerEventSystemTest, AMissingEventSystemIsCreatedKeptAcrossLoadsAndRemovedWithTheManager)
{
    UseScenes().Add("Main");
    auto& manager = AddManager({"Win"});
    EXPECT_EQ(WarningsWith("[Module.Ui] No EventSystem found on the scene. New EventSystem has been created"),
              1u);
    // The manager creates its event system before the input blocker looks for one, so the
    // blocker's own warning stays away.
    EXPECT_EQ(WarningsWith("[Module.Ui] EventSystem was not found on the scene."), 0u);
    Engine::EventSystem* created = manager.createdEventSystem.Get();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(Module::Ui::UiEventSystem::GetEventSystem(), created);

    ASSERT_TRUE(engine.Scenes().LoadScene("Main"));
    // The handle is checked first because it turns false with its object; only then may the raw
    // pointer be followed.
    ASSERT_TRUE(manager.createdEventSystem);
    EXPECT_TRUE(created->GetSceneObject().SurvivesSceneLoad());

    engine.Destroy(manager.GetSceneObject());
    Step();
    EXPECT_EQ(engine.Scenes().FindObjectOfType<Engine::EventSystem>(true), nullptr);
}

TEST_F(UiScreenManagerEventSystemTest, AnEventSystemAlreadyInTheSceneIsUsed)
{
    Engine::EventSystem& existing = AddEventSystem();
    auto& manager = AddManager({});
    EXPECT_FALSE(manager.createdEventSystem);
    EXPECT_EQ(Module::Ui::UiEventSystem::GetEventSystem(), &existing);
    // The bare prefix matches any message of the module, so adopting an existing event system has
    // to be silent.
    EXPECT_FALSE(logs.Contains("[Module.Ui]"));
}

TEST_F(UiScreenManagerEventSystemTest, TheInputBlockerSaysWhenTheSceneHasNoEventSystem)
{
    // Called without a manager, so nothing creates an event system first and the warning is
    // reached.
    Module::Ui::UiEventSystem::Initialize(engine);
    EXPECT_EQ(WarningsWith("[Module.Ui] EventSystem was not found on the scene."), 1u);
}
} // namespace
