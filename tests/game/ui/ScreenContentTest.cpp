/*
 * Loads the shipped screen content and checks that it is valid, that each listed key opens and
 * closes a screen, and that dialog texts and safe-area anchors come out right. Screens go through
 * the manager, which makes them active at once and drops them only when their hide animation has
 * run, so the tests step time between showing, hiding and checking. Warnings are part of the
 * result: the full pass over the keys must log none.
 */
#include "engine/content/ContentValidator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/AdditionalScreenKeys.h"
#include "game/ui/framework/DialogScreen.h"
#include "game/ui/framework/DialogScreenSettings.h"
#include "game/ui/framework/ModuleScreenKey.h"
#include "game/ui/framework/SafeArea.h"
#include "tests/game/ui/ScreenFixture.h"

#include <gmock/gmock.h>

namespace
{
using Module::Ui::AnimatedScreen;
using Module::Ui::DialogScreenType;

class ScreenContentTest : public ScreenWorld
{
protected:
    // Done in the constructor so that the event system is in the world before a test adds the
    // manager.
    ScreenContentTest() { AddEventSystem(); }
};

TEST_F(ScreenContentTest, TheScreenContentIsValid)
{
    std::vector<std::string> uiErrors;
    // The whole content directory is validated, but only errors that mention ui/ count, so faults
    // in other content do not fail a screen test.
    for (const auto& error : Engine::ValidateContent(LONGSHOT_CONTENT_DIR))
        if (error.ToString().find("ui/") != std::string::npos)
            uiErrors.push_back(error.ToString());
    EXPECT_THAT(uiErrors, ::testing::IsEmpty());
}

TEST_F(ScreenContentTest, EveryScreenKeyOfTheGameHasATemplateThatShowsAndHides)
{
    using Module::Ui::ModuleScreenKey;
    using StaticData::AdditionalScreenKeys;
    auto& manager = AddShippedManager();
    // The keys are listed by hand: a new screen key is not covered until it is added here.
    for (const char* key :
         {ModuleScreenKey::Ingame, ModuleScreenKey::PauseScreen, ModuleScreenKey::Settings,
          ModuleScreenKey::Dialog, AdditionalScreenKeys::WinScreen, AdditionalScreenKeys::LoseScreen,
          AdditionalScreenKeys::RewardScreen, AdditionalScreenKeys::InventoryScreen,
          AdditionalScreenKeys::UpgradesScreen, AdditionalScreenKeys::ChestsScreen})
    {
        SCOPED_TRACE(key);
        // The dialog needs a type to find its texts, so it has its own call; a plain ShowScreen
        // would bring no data and log a warning. The string_view makes this compare the text and
        // not the pointers.
        AnimatedScreen* screen = std::string_view(key) == ModuleScreenKey::Dialog
                                     ? manager.ShowDialogScreen(DialogScreenType::NoInternet)
                                     : manager.ShowScreen(key);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->ScreenKey(), key);
        EXPECT_FALSE(screen->showStates.empty());
        EXPECT_FALSE(screen->hideStates.empty());
        // This has to cover the show animation, and the same wait below the hide animation, so a
        // template with a longer one fails here.
        StepSeconds(0.3f);
        EXPECT_TRUE(screen->isShowEnded);
        manager.HideScreen(key);
        StepSeconds(0.3f);
        EXPECT_FALSE(manager.IsScreenActive(key));
    }
    // An empty text matches every message, so one warning from one screen is enough to fail.
    EXPECT_FALSE(logs.Contains(Engine::LogLevel::Warning, ""));
}

TEST_F(ScreenContentTest, TheDialogShowsTheTextsOfItsTypeAndClosesAnimated)
{
    auto& manager = AddShippedManager();
    auto* dialog =
        dynamic_cast<Module::Ui::DialogScreen*>(manager.ShowDialogScreen(DialogScreenType::NoInternet));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->headerText->text, "NO INTERNET");
    EXPECT_EQ(dialog->bodyText->text, "Check your connection and try again.");

    StepSeconds(0.3f);
    dialog->closeButton->onClick.Raise();
    // The click only starts the hide animation; the dialog stays active until that has played.
    EXPECT_TRUE(manager.IsScreenActive("Dialog"));
    StepSeconds(0.3f);
    EXPECT_FALSE(manager.IsScreenActive("Dialog"));
}

TEST_F(ScreenContentTest, ADialogWithoutTextsOrWithOtherDataSaysWhatIsWrong)
{
    auto& manager = AddShippedManager();
    // None has no entry in the settings, which gives two messages: the lookup reports the missing
    // type, then the screen reports that it got no usable data.
    auto* dialog = dynamic_cast<Module::Ui::DialogScreen*>(manager.ShowDialogScreen(DialogScreenType::None));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(logs.Contains("[Module.Ui] No data found for DialogScreenType=None in DialogScreenSettings"));
    EXPECT_EQ(
        WarningsWith("[Module.Ui] Data for DialogScreen excepted to be as DialogScreenSettings.Data. Please, "
                     "ensure you sent correct data type"),
        1u);

    // A payload of the wrong type takes the same path as a missing one. The count runs on from the
    // first warning, hence 2.
    manager.ShowScreen("Dialog", std::string("not a record"));
    EXPECT_EQ(WarningsWith("[Module.Ui] Data for DialogScreen excepted"), 2u);
}

TEST_F(ScreenContentTest, TheSafeAreaFitsTheRectangleToTheDevicesSafeArea)
{
    auto& ui = Engine::UiSystem::Of(engine);
    ui.screenSize = {1000.0f, 2000.0f};
    // Anchors are fractions of the screen: 100 / 2000 gives 0.05 and 1900 / 2000 gives 0.95, while
    // x spans the full width from 0 to 1.
    ui.safeArea = Engine::Rect::FromMinMax({0.0f, 100.0f}, {1000.0f, 1900.0f});
    Engine::SceneObject& object = CreateObject("SafeArea");
    auto* rect = object.AddComponent<Engine::RectTransform>();
    // No step follows, so the anchors must be set as the component is added; the screen size and
    // safe area therefore have to be filled in before this.
    object.AddComponent<Module::Ui::SafeArea>();
    EXPECT_FLOAT_EQ(rect->anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 0.05f);
    EXPECT_FLOAT_EQ(rect->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, 0.95f);
}
} // namespace
