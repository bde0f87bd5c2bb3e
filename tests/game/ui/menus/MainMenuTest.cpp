/*
 * Plays the main menu and its settings inside a booted level, comparing the widgets with the
 * running game and the saved values. The fixtures build on one another: the first counts haptics,
 * the second opens the settings, the third reads the aim bar. Saved values that a test starts from
 * are written before the boot, since the level and its screens read them while they are set up.
 * Input arrives as taps on layout paths rather than direct calls, so the wiring of the buttons is
 * covered too.
 */
#include "game/ui/menus/MainMenu.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/combat/PlayerBase.h"
#include "game/progression/SaveKeys.h"
#include "game/ui/menus/AimSettingUI.h"
#include "game/ui/menus/SettingsScreen.h"
#include "game/ui/widgets/ProgressStepUI.h"
#include "sdk/Haptics.h"
#include "tests/game/ui/menus/MenusWorld.h"

#include <gmock/gmock.h>

namespace
{
using StaticData::SaveKeys;
using UI::SettingsScreen;

constexpr const char* SettingsButton = "SafeArea/SettingsButton";
constexpr const char* InventoryButton = "SafeArea/InventoryButton";
constexpr const char* Panel = "SafeArea/Panel";

class MainMenuTest : public MenusWorld
{
protected:
    // Counts from the reset in the world's constructor, so a test that needs the effect of a
    // single tap has to take a difference.
    std::size_t Haptics() const { return Sdk::Haptics::Played().size(); }
};

TEST_F(MainMenuTest, ShowsTheMissionAndIsGoneForTheLevelOncePlayStarts)
{
    Saves().Save(SaveKeys::LevelTextIndex, 7);
    Boot();
    StepSeconds(0.5f); // the HUD's show animation
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->levelText->text, "MISSION 7");

    TapPlayArea();
    EXPECT_NE(Menu(), nullptr) << "play starts 0.1 s after the first touch";
    StepSeconds(0.2f);
    EXPECT_TRUE(Game().GameStarted());
    // Menu() searches the scene anew on each call, so no pointer from before the start of play is
    // followed.
    EXPECT_EQ(Menu(), nullptr);
    StepSeconds(1.0f);
    EXPECT_EQ(Menu(), nullptr);
}

TEST_F(MainMenuTest, ItsButtonsOpenTheSettingsAndTheInventoryWithAHaptic)
{
    Boot();
    StepSeconds(0.5f); // the HUD's show animation
    Tap(Menu()->GetSceneObject(), SettingsButton);
    EXPECT_TRUE(Shows("Settings"));
    // This is a total, so it also requires that the boot itself played no haptic.
    EXPECT_EQ(Haptics(), 1u + 3u) << "the button's, then the settings' three switches set up";
    EXPECT_FALSE(Game().GameStarted()) << "a menu button is not the first touch";
    // Hidden without its animation, so the settings do not cover the inventory button for the next
    // tap.
    Module::Ui::UiScreenManager::Instance->HideScreenImmediately("Settings");

    Tap(Menu()->GetSceneObject(), InventoryButton);
    EXPECT_TRUE(Shows("Inventory"));
    EXPECT_FALSE(Game().GameStarted());
}

// --- settings ---

class SettingsScreenTest : public MainMenuTest
{
protected:
    // Boots the level itself, so a test has to store its starting values before calling this.
    SettingsScreen& OpenSettings()
    {
        Boot();
        StepSeconds(0.5f); // the HUD's show animation
        return Open<SettingsScreen>("Settings");
    }
    static glm::vec2 HandleAt(const SettingsScreen::SettingUnitUI& unit)
    {
        return unit.handle->GetSceneObject().GetComponent<Engine::RectTransform>()->anchoredPosition;
    }
};

TEST_F(SettingsScreenTest, OpensWithTheStoredSwitchesInPlaceAtOnce)
{
    Saves().Save(SaveKeys::SoundState, false);
    SettingsScreen& settings = OpenSettings();

    EXPECT_FALSE(settings.sounds.toggle->IsOn());
    // On is handlePos and off is its negative: a handlePos of (30, 0) would put the off handle at
    // (-30, 0).
    EXPECT_EQ(HandleAt(settings.sounds), -settings.sounds.handlePos) << "off is the mirrored place";
    EXPECT_EQ(settings.sounds.handle->sprite, settings.disabledImg);
    EXPECT_TRUE(settings.haptics.toggle->IsOn());
    EXPECT_EQ(HandleAt(settings.haptics), settings.haptics.handlePos);
    EXPECT_EQ(settings.haptics.handle->sprite, settings.enabledImg);
    // With an x of zero, on and off would be the same place and the position checks above would
    // prove nothing.
    EXPECT_GT(settings.sounds.handlePos.x, 0.0f) << "the layout's place is the on place";
}

TEST_F(SettingsScreenTest, ASwitchSlidesItsHandleAndOnlyHapticsOffStaysSilent)
{
    struct Case
    {
        const char* name;
        const char* path;
        std::size_t haptics;
    };
    // The order matters, as each row starts from the state the last one left. Haptics are already
    // off when the second tap would give its feedback, hence 0, and already on again for the
    // third, hence 1.
    const Case cases[] = {
        {"sound off", "/Sound/Switch", 1},
        {"haptics off", "/Haptics/Switch", 0},
        {"haptics on again", "/Haptics/Switch", 1},
        {"music off", "/Music/Switch", 1},
    };
    SettingsScreen& settings = OpenSettings();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::size_t before = Haptics();
        Tap(settings, std::string(Panel) + c.path);
        EXPECT_EQ(Haptics() - before, c.haptics);
    }
    // The game state changes with the tap, but the handle needs this long to reach its place.
    StepSeconds(SettingsScreen::SwitchDuration);
    EXPECT_FALSE(Game().AudioOn());
    EXPECT_TRUE(Game().HapticsOn());
    EXPECT_FALSE(Game().MusicOn());
    EXPECT_EQ(HandleAt(settings.music), -settings.music.handlePos);
}

TEST_F(SettingsScreenTest, TheSwitchesAreStoredOnlyWhenTheScreenIsClosed)
{
    SettingsScreen& settings = OpenSettings();
    Tap(settings, std::string(Panel) + "/Sound/Switch");
    EXPECT_FALSE(Game().AudioOn());
    // The true passed to Load is the fallback for a missing key, so this holds while nothing has
    // been written.
    EXPECT_TRUE(Saves().Load(SaveKeys::SoundState, true)) << "not before the close";

    Tap(settings, std::string(Panel) + "/CloseButton");
    // With a fallback of true, a false can only come from a stored value.
    EXPECT_FALSE(Saves().Load(SaveKeys::SoundState, true));
    StepSeconds(0.4f);
    EXPECT_FALSE(Shows("Settings"));
}

TEST_F(SettingsScreenTest, LeavingTheLevelWithTheScreenOpenStoresNothing)
{
    SettingsScreen& settings = OpenSettings();
    Tap(settings, std::string(Panel) + "/Music/Switch");
    // Restarting leaves the screen without its close button, which is the step that stores the
    // switches.
    Handler().Restart();
    StepUntilLoaded();
    EXPECT_TRUE(Saves().Load(SaveKeys::MusicState, true));
    EXPECT_TRUE(Game().MusicOn()) << "the next load reads the stored switch";
}

// --- aim sensitivity ---

class AimSettingTest : public SettingsScreenTest
{
protected:
    UI::AdditionalLogic::AimSettingUI& Aim(SettingsScreen& settings)
    {
        return *settings.GetSceneObject().GetComponentInChildren<UI::AdditionalLogic::AimSettingUI>();
    }
    // Writes one character per step in list order, so "....#..." means that only step 4 is lit.
    static std::string Lit(const UI::AdditionalLogic::AimSettingUI& aim)
    {
        std::string lit;
        for (const auto& step : aim.progressSteps)
            lit += step->activated->GetSceneObject().IsActiveSelf() ? '#' : '.';
        return lit;
    }
    static float StepX(const UI::AdditionalLogic::AimSettingUI& aim, int index)
    {
        return aim.progressSteps[static_cast<std::size_t>(index)]
            ->GetSceneObject()
            .GetComponent<Engine::RectTransform>()
            ->anchoredPosition.x;
    }
};

// The presses add up through the table: four up to one limit, then eight down to the other. A
// positive value v lights steps 4 to 3 + v with the marker on the last, so +2 lights 4 and 5 and
// marks 5. A negative one lights steps 4 + v to 3 with the marker on the first, so -3 lights 1 to
// 3 and marks 1.
TEST_F(AimSettingTest, TheBarFillsTheHalfOfTheStepAndStopsAtTheLimits)
{
    struct Case
    {
        int press; // +1 increase, -1 decrease
        const char* text;
        const char* lit;
        int markerStep; // -1: the middle
        bool canIncrease;
        bool canDecrease;
    };
    // Eight steps: the middle is between steps 3 and 4.
    const Case cases[] = {
        {+1, "+1", "....#...", 4, true, true}, {+1, "+2", "....##..", 5, true, true},
        {+1, "+3", "....###.", 6, true, true}, {+1, "+4", "....####", 7, false, true},
        {-1, "+3", "....###.", 6, true, true}, {-1, "+2", "....##..", 5, true, true},
        {-1, "+1", "....#...", 4, true, true}, {-1, "0", "........", -1, true, true},
        {-1, "-1", "...#....", 3, true, true}, {-1, "-2", "..##....", 2, true, true},
        {-1, "-3", ".###....", 1, true, true}, {-1, "-4", "####....", 0, true, false},
    };
    SettingsScreen& settings = OpenSettings();
    auto& aim = Aim(settings);
    // The table only holds for four steps on either side, so other limits stop the test here.
    ASSERT_EQ(aim.AimLimits(), glm::vec2(-4.0f, 4.0f));
    EXPECT_EQ(aim.markerText->text, "0");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Tap(settings, std::string(Panel) + (c.press > 0 ? "/Aim/Increase" : "/Aim/Decrease"));
        EXPECT_EQ(aim.markerText->text, c.text);
        EXPECT_EQ(Lit(aim), c.lit);
        EXPECT_FLOAT_EQ(aim.markerHolder->anchoredPosition.x,
                        c.markerStep < 0 ? 0.0f : StepX(aim, c.markerStep));
        EXPECT_EQ(aim.increaseBtn->interactable, c.canIncrease);
        EXPECT_EQ(aim.decreaseBtn->interactable, c.canDecrease);
    }
    EXPECT_EQ(Game().player->GetMoveSensivity(), -4) << "the player's controller holds the step";
    // Nothing has closed the screen, so unlike the switches the aim step is stored with the press.
    EXPECT_EQ(Saves().Load(SaveKeys::MoveSensivity, 0), -4);
}

TEST_F(AimSettingTest, TheLimitButtonCannotPushPastIt)
{
    Saves().Save(SaveKeys::MoveSensivity, 4);
    SettingsScreen& settings = OpenSettings();
    auto& aim = Aim(settings);
    EXPECT_EQ(aim.markerText->text, "+4");
    EXPECT_FALSE(aim.increaseBtn->interactable);
    // The button is not interactable at the limit; if the tap got through, the value would become
    // 5.
    Tap(settings, std::string(Panel) + "/Aim/Increase");
    EXPECT_EQ(Game().player->GetMoveSensivity(), 4);
    EXPECT_EQ(Saves().Load(SaveKeys::MoveSensivity, 0), 4);
}
} // namespace
