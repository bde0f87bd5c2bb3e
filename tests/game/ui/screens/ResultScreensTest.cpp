/*
 * Drives the win, lose, pause and unlock screens through a simulated game: a test seeds the save,
 * boots the level, ends or pauses it, taps buttons and compares money, stored progress, level
 * number and scene builds. The save has to be seeded before the boot, and a screen needs its show
 * animation finished before it is tapped. The bar on the win screen links two of the screens,
 * since filling it leads from the win to the weapon offer. The tests at the end run whole worlds
 * on a store on disk, cut the writes at one point after another, and reopen the store to see what
 * survived.
 */
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Storage.h"
#include "engine/storage/StorageDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bots/BotsHolder.h"
#include "game/progression/MoneyHolder.h"
#include "game/progression/SaveKeys.h"
#include "game/toolkit/KorrinToolKit.h"
#include "game/ui/UISpawner.h"
#include "game/ui/screens/LoseScreen.h"
#include "game/ui/screens/NewSkinLoad.h"
#include "game/ui/screens/PauseScreen.h"
#include "game/ui/screens/UnlockScreen.h"
#include "game/ui/screens/WinScreen.h"
#include "game/weapons/WeaponsController.h"
#include "sdk/AdMediation.h"
#include "sdk/Haptics.h"
#include "sdk/Reachability.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/game/ui/screens/ResultScreensWorld.h"
#include "tests/support/FailAtEveryWrite.h"

#include <gmock/gmock.h>
#include <regex>
#include <string>
#include <vector>

namespace
{
using StaticData::SaveKeys;
using ::testing::ElementsAre;

// Paths are relative to the screen's own transform, where Tap looks them up; a path that no longer
// matches the hierarchy fails there with the path in the message.
constexpr const char* Next = "SafeArea/Panel/NextButton";
constexpr const char* Retry = "SafeArea/Panel/RetryButton";
constexpr const char* Resume = "SafeArea/Panel/ResumeButton";
constexpr const char* Home = "SafeArea/Panel/HomeButton";
constexpr const char* Get = "SafeArea/Panel/GetButton";
constexpr const char* NoThanks = "SafeArea/Panel/NoThanksButton";

class ResultScreensTest : public ResultScreensWorld
{
protected:
    // Looks the screen up anew on each call, so it can be used only while "Win" is active, not
    // after Next has been tapped.
    UI::WinScreen& WinScreen()
    {
        auto* win = Active<UI::WinScreen>("Win");
        EXPECT_NE(win, nullptr);
        return *win;
    }
    UI::NewSkinLoad& Bar() { return *WinScreen().newSkinLoad; }
    // The balance in memory, whereas StoredFill reads the save; the tests use the two to tell what
    // is paid or stored at which moment.
    float Money() const { return Controls::MoneyHolder::Instance->Money(); }
    // The default of -1 lies outside the range of a fill, so a missing key cannot pass for an
    // empty bar.
    float StoredFill() { return Saves().Load(SaveKeys::RewardFill, -1.0f); }
    // Past the bar's delay, fill and completion pause, with the slow motion
    // of the win still stretching game time.
    void WaitForTheBar() { StepSeconds(3.0f); }

    // A full bar on this win: the unlock screen follows by itself.
    UI::UnlockScreen& ReachTheUnlockScreen()
    {
        // 90 % leaves 10 points to go, and the win's step covers them, so the bar completes and
        // the win screen gives way.
        Saves().Save(SaveKeys::RewardFill, 0.9f);
        Boot();
        WinAndWaitForTheWinScreen();
        WaitForTheBar();
        auto* unlock = Active<UI::UnlockScreen>("RewardScreen");
        EXPECT_NE(unlock, nullptr);
        StepSeconds(0.3f); // its show animation
        return *unlock;
    }
};

// --- win screen ---

TEST_F(ResultScreensTest, TheWinScreenShowsTheMissionMoneyKeysAndRewards)
{
    Saves().Save(SaveKeys::LevelTextIndex, 3);
    Saves().Save(SaveKeys::Coins, 1234.0f);
    Saves().Save(SaveKeys::Keys, 1);
    Boot();
    // Two head shots at the configured bonus of 10 each give the "+20" checked below; the level
    // reward of 60 is counted apart from them.
    Bots::BotsHolder::Instance->CountHeadShot();
    Bots::BotsHolder::Instance->CountHeadShot();
    WinAndWaitForTheWinScreen();

    UI::WinScreen& win = WinScreen();
    EXPECT_EQ(win.completedLabel->text, "MISSION 3 COMPLETED!");
    EXPECT_EQ(win.moneyCounter->text, "1.23K") << "the money before this level's reward";
    EXPECT_EQ(win.keysCounter->text, "1");
    EXPECT_EQ(win.levelReward->text, "+60");
    EXPECT_EQ(win.headShotBonus->text, "+20");
    EXPECT_FLOAT_EQ(Money(), 1234.0f) << "nothing is paid before the screen is left";
}

// One run of the bar: what the save holds before the win, and what the bar shows at rest and at
// the end.
struct BarCase
{
    // A fraction as the save keeps it, where 1 is a full bar; cases may also put it out of range.
    float stored;
    // In percentage points, unlike the stored fraction: 15 adds 0.15 to the fill.
    float step;
    // The text before the count begins. It differs from the stored value when that is full or
    // negative, as both start from "0 %".
    const char* restText;
    const char* endText;
    float endFill;
    // True when the bar ends at 100 %, which makes the win screen leave by itself for the unlock
    // screen.
    bool completes;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of BarCase.
void PrintTo(const BarCase& c, std::ostream* out)
{
    *out << "stored " << c.stored << ", step " << c.step;
}

class RewardBarTest : public ResultScreensTest, public ::testing::WithParamInterface<BarCase>
{
};

// Checks the bar at rest, then through the count, then after the completion pause, when it has
// either handed over to the unlock screen or stayed.
TEST_P(RewardBarTest, CountsFromTheStoredProgressByTheAdmissibleStep)
{
    const BarCase& c = GetParam();
    Saves().Save(SaveKeys::RewardFill, c.stored);
    Boot();
    // Has to be set before the win: by the time the win screen is up, the target fill is already
    // worked out from it.
    Game().winRewardStep = c.step;
    WinAndWaitForTheWinScreen();
    UI::NewSkinLoad& bar = Bar();
    Engine::Text& percent = *bar.percentText;
    Engine::Image& fill = *bar.fillImg;
    EXPECT_EQ(percent.text, c.restText);
    // FillAmount is the target the bar is heading for, while the image's fill, followed below, is
    // what is drawn and catches up during the count.
    EXPECT_FLOAT_EQ(bar.FillAmount(), c.endFill) << "raised in memory at once";
    EXPECT_FLOAT_EQ(StoredFill(), c.stored) << "stored only when the screen is left";

    // Frame by frame until the count has ended: whole percentages with a space.
    std::vector<std::string> shown{percent.text};
    float lastFill = fill.GetFillAmount();
    // The limit of 150 frames ends the loop when the bar stays on the win screen; a bar that
    // completes may end it sooner by closing the screen.
    for (int frame = 0; frame < 150 && Shows("Win"); ++frame)
    {
        Step();
        // Leaves before reading the bar again, so that lastFill and the last text stay those of
        // the final frame in which the screen was showing.
        if (!Shows("Win"))
            break;
        lastFill = fill.GetFillAmount();
        // Only changes are kept, so the list reads as the sequence of texts a player sees, not one
        // entry per frame.
        if (percent.text != shown.back())
            shown.push_back(percent.text);
    }
    // The rest text plus at least one more: a bar that never moved would otherwise skip the format
    // check below without failing it.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back(), c.endText);
    const std::regex counting("\\d+ %");
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_TRUE(std::regex_match(shown[i], counting)) << shown[i];
    // The drawn fill has to arrive at the same value as the target that was set in memory at the
    // start.
    EXPECT_FLOAT_EQ(lastFill, c.endFill);

    WaitForTheBar();
    EXPECT_EQ(Shows("Win"), !c.completes);
    EXPECT_EQ(Shows("RewardScreen"), c.completes);
    if (c.completes)
    {
        // 60 is the level reward alone, as no head shot was counted; a second payment would make
        // it 120.
        EXPECT_FLOAT_EQ(Money(), 60.0f) << "paid once on the way out";
        EXPECT_FLOAT_EQ(StoredFill(), 1.0f);
        auto* unlock = Active<UI::UnlockScreen>("RewardScreen");
        ASSERT_NE(unlock, nullptr);
        EXPECT_EQ(unlock->config, Game().GetWeaponReward());
    }
    else
    {
        // The screen is still open, and payment comes only with leaving it.
        EXPECT_FLOAT_EQ(Money(), 0.0f);
    }
}

// From 90 % a step of 15 is cut to 10 and ends at 100 %. A stored 1.0 is a bar already used up, so
// it starts at 0 % and ends at 15 %; -3.0 is treated the same way. 85 % with 15 and 90 % with 10
// land on 100 % exactly, which has to count as full.
INSTANTIATE_TEST_SUITE_P(Fills, RewardBarTest,
                         ::testing::Values(BarCase{0.9f, 15.0f, "90 %", "100 %", 1.0f, true},
                                           BarCase{1.0f, 15.0f, "0 %", "15 %", 0.15f, false},
                                           BarCase{0.45f, 15.0f, "45 %", "60 %", 0.6f, false},
                                           BarCase{0.85f, 15.0f, "85 %", "100 %", 1.0f, true},
                                           BarCase{0.9f, 10.0f, "90 %", "100 %", 1.0f, true},
                                           BarCase{-3.0f, 15.0f, "0 %", "15 %", 0.15f, false},
                                           // What wins 1, 2 and 4 of a cycle store: sums of 0.15 in float.
                                           BarCase{0.0f + 0.15f, 15.0f, "15 %", "30 %", 0.3f, false},
                                           BarCase{0.15f + 0.15f, 15.0f, "30 %", "45 %", 0.45f, false},
                                           BarCase{0.15f + 0.15f + 0.15f + 0.15f, 15.0f, "60 %", "75 %",
                                                   0.75f, false}));

TEST_F(ResultScreensTest, TheAdmissibleStepStopsAtAHundred)
{
    // The step is limited to what is left: 100 - 90 = 10 is less than 15, while 100 - 85 = 15 just
    // fits.
    EXPECT_FLOAT_EQ(UI::NewSkinLoad::AdmissiblePercentAdd(90.0f, 15.0f), 10.0f);
    EXPECT_FLOAT_EQ(UI::NewSkinLoad::AdmissiblePercentAdd(85.0f, 15.0f), 15.0f);
    EXPECT_FLOAT_EQ(UI::NewSkinLoad::AdmissiblePercentAdd(0.0f, 15.0f), 15.0f);
    // 62.5 and 63.5 are exact in binary, so these are true ties and show the rounding rule itself,
    // not float error.
    EXPECT_EQ(UI::NewSkinLoad::PercentText(62.5f), "62 %") << "halves go to the even number";
    EXPECT_EQ(UI::NewSkinLoad::PercentText(63.5f), "64 %");
    // A fill kept as a float fraction can come out slightly off a whole number when turned into a
    // percentage; the text must not show that.
    EXPECT_EQ(UI::NewSkinLoad::PercentText(15.000001f), "15 %");
}

TEST_F(ResultScreensTest, NextBeforeTheBarIsFullPaysOnceStoresTheProgressAndOffersNoUnlock)
{
    Saves().Save(SaveKeys::RewardFill, 0.9f);
    Boot();
    WinAndWaitForTheWinScreen();
    StepSeconds(0.3f); // the show animation has ended; the bar is still waiting
    // Clears what was played so far, so that the check below sees the buzz of this tap alone.
    Sdk::Haptics::ResetForTests();
    Tap(WinScreen(), Next);

    EXPECT_FALSE(Shows("Win"));
    EXPECT_THAT(Sdk::Haptics::Played(), ElementsAre(Sdk::HapticType::Selection));
    EXPECT_FLOAT_EQ(Money(), 60.0f);
    EXPECT_FLOAT_EQ(StoredFill(), 1.0f) << "the progress of this win is kept";
    EXPECT_EQ(Handler().LevelTextIndex(), 2) << "straight on to the next level";
    StepUntilLoaded();
    // Waits as long as the bar would have needed, so that a completion still pending from the old
    // win screen would show up now.
    WaitForTheBar();
    EXPECT_FALSE(Shows("RewardScreen"));
    // One build for the boot and one for the next level; a late completion would have loaded the
    // scene a third time.
    EXPECT_EQ(mainBuilds, 2) << "no second pass through the level end";
    EXPECT_FLOAT_EQ(Money(), 60.0f);
}

TEST_F(ResultScreensTest, NextAndAFullBarInTheSameFrameLeaveTheScreenOnce)
{
    Saves().Save(SaveKeys::RewardFill, 0.9f);
    Boot();
    WinAndWaitForTheWinScreen();
    UI::WinScreen& win = WinScreen();
    // The handlers are called directly because Tap steps frames, and here both exits have to come
    // within one frame. The first one wins; if the second also counted, the money would be 120 and
    // the level number 3.
    win.OnNextBtnClick();
    win.OnNewSkinFullComplete();
    EXPECT_FLOAT_EQ(Money(), 60.0f);
    EXPECT_EQ(Handler().LevelTextIndex(), 2);
    EXPECT_FALSE(Shows("RewardScreen"));
}

TEST_F(ResultScreensTest, WithNoRewardWeaponLeftTheBarIsHiddenAndItsProgressKept)
{
    Saves().Save(SaveKeys::RewardFill, 0.3f);
    Boot();
    auto& weapons = *Controls::WeaponsController::Instance;
    // With these three lists unlocked there is no weapon left to offer. Doing it after the boot is
    // early enough, as the bar looks for a reward only at the win.
    for (auto* list : {&weapons.snipers, &weapons.rockets, &weapons.riffles})
        for (Weapons::WeaponConfig& weapon : *list)
            weapon.Unlock();
    WinAndWaitForTheWinScreen();
    EXPECT_FALSE(Bar().GetSceneObject().IsActiveSelf());
    WaitForTheBar();
    ASSERT_TRUE(Shows("Win")) << "Next is the only way on";
    Tap(WinScreen(), Next);
    EXPECT_FALSE(Shows("Win"));
    // Still 0.3 and not 0.45: a win with nothing to work towards adds no step.
    EXPECT_FLOAT_EQ(StoredFill(), 0.3f);
    EXPECT_FLOAT_EQ(Money(), 60.0f);
}

// --- lose screen ---

struct CauseCase
{
    LoseCause cause;
    const char* label;
};

class LoseCauseTest : public ResultScreensTest, public ::testing::WithParamInterface<CauseCase>
{
};

TEST_P(LoseCauseTest, TheLabelNamesTheCause)
{
    Boot();
    Game().StartGame();
    Game().Lose(GetParam().cause, nullptr);
    // Game time for the lose screen to come up after the loss, then one more frame for it to be
    // laid out and filled.
    StepSeconds(0.6f);
    Step();
    auto* lose = Active<UI::LoseScreen>("Lose");
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->causeLabel->text, GetParam().label);
}

// The last value is none of the three causes listed before it, so it covers a cause without a
// label of its own.
INSTANTIATE_TEST_SUITE_P(Causes, LoseCauseTest,
                         ::testing::Values(CauseCase{LoseCause::Killed, "YOU'VE BEEN KILLED"},
                                           CauseCase{LoseCause::CitizenDead, "CIVILIAN KILLED"},
                                           CauseCase{LoseCause::SuitcaseEscaped, "TARGET ESCAPED"},
                                           CauseCase{static_cast<LoseCause>(7), ""}));

TEST_F(ResultScreensTest, RetryRestartsTheSameLevelWithNoScreenLeftButTheHud)
{
    Saves().Save(SaveKeys::LevelTextIndex, 4);
    Boot();
    Game().Lose(LoseCause::Killed, nullptr);
    // Long enough for the lose screen to appear, which takes up to 0.6 seconds, and for its show
    // animation to end before the tap.
    StepSeconds(0.9f);
    Sdk::Haptics::ResetForTests();
    Tap(*Active<UI::LoseScreen>("Lose"), Retry);
    EXPECT_THAT(Sdk::Haptics::Played(), ElementsAre(Sdk::HapticType::Selection));
    StepUntilLoaded();
    // The scene is built again, but the level number stays at 4: a retry reloads without moving
    // on.
    EXPECT_EQ(mainBuilds, 2);
    EXPECT_EQ(Handler().LevelTextIndex(), 4);
    EXPECT_FALSE(Shows("Lose"));
    EXPECT_TRUE(Shows("Ingame"));
}

// --- pause screen ---

TEST_F(ResultScreensTest, PauseFreezesTheGameAndResumeHidesItAnimated)
{
    Boot();
    UI::UISpawner::Instance->ShowPauseGameScreen();
    Step();
    EXPECT_FLOAT_EQ(engine.time.timeScale, 0.0f);
    // The time scale is 0 here, so the show animation has to get through these 0.3 seconds without
    // game time.
    StepSeconds(0.3f);
    Sdk::Haptics::ResetForTests();
    Tap(*Active<UI::PauseScreen>("PauseScreen"), Resume);
    // Tap has stepped only three frames, so the game runs again while the screen is still
    // animating out.
    EXPECT_FLOAT_EQ(engine.time.timeScale, 1.0f);
    EXPECT_THAT(Sdk::Haptics::Played(), ElementsAre(Sdk::HapticType::Selection));
    StepSeconds(0.4f);
    EXPECT_FALSE(Shows("PauseScreen"));
    EXPECT_TRUE(Shows("Ingame"));
    // Resuming carries on in the same scene; only the boot has built it.
    EXPECT_EQ(mainBuilds, 1);
}

TEST_F(ResultScreensTest, HomeSetsTheTimeScaleBackBeforeTheRestart)
{
    Boot();
    UI::UISpawner::Instance->ShowPauseGameScreen();
    StepSeconds(0.3f);
    std::vector<float> scaleAtRestart;
    // Records the scale at the moment the restart is announced, since a look afterwards could not
    // tell which came first. The single element expected below also shows that the restart is
    // announced once.
    auto restart = Handler().OnRestart.Subscribe([&] { scaleAtRestart.push_back(engine.time.timeScale); });
    Tap(*Active<UI::PauseScreen>("PauseScreen"), Home);
    EXPECT_THAT(scaleAtRestart, ElementsAre(1.0f));
    // The handler refers to a local vector, so it is cut off as soon as its result has been read.
    restart.Disconnect();
    StepUntilLoaded();
    EXPECT_EQ(mainBuilds, 2);
    EXPECT_FALSE(Shows("PauseScreen"));
}

// --- interstitials on the way out ---

TEST_F(ResultScreensTest, RetryAndHomeAskForTheirInterstitialsWithoutWaitingForThem)
{
    StartToolkit();
    // The cooldown follows the test's own wall clock and the ad network follows the SDK queue, so
    // the two have to be moved separately throughout this test.
    clock.Advance(2.0); // past the first cooldown
    Saves().Save(SaveKeys::LevelTextIndex, 3);
    Boot();
    Game().StartGame(); // level 3 reaches the ad gate
    auto& ads = *Korrin::KorrinToolKit::Runtime::KorrinToolKit::Instance().adManager();

    Game().Lose(LoseCause::CitizenDead, nullptr);
    StepSeconds(0.9f);
    Tap(*Active<UI::LoseScreen>("Lose"), Retry);
    EXPECT_EQ(ads.playedLvl(), 1);
    ASSERT_TRUE(Sdk::AdMediation::Instance().CurrentOverlay());
    EXPECT_EQ(Sdk::AdMediation::Instance().CurrentOverlay()->placement, "On Level Failed");
    StepUntilLoaded();
    EXPECT_EQ(mainBuilds, 2) << "the restart does not wait for the ad";
    PumpSdk(0);
    // The first ad has to be closed before the second part, as the next one is loaded only after
    // that and the cooldown counts from it.
    ASSERT_TRUE(Sdk::AdMediation::Instance().PressClose());
    PumpSdk(0);
    PumpSdk(0.5);        // the next interstitial is loaded
    clock.Advance(31.0); // and the cooldown after the last one is over

    UI::UISpawner::Instance->ShowPauseGameScreen();
    StepSeconds(0.3f);
    Tap(*Active<UI::PauseScreen>("PauseScreen"), Home);
    EXPECT_EQ(ads.playedLvl(), 2);
    ASSERT_TRUE(Sdk::AdMediation::Instance().CurrentOverlay());
    EXPECT_EQ(Sdk::AdMediation::Instance().CurrentOverlay()->placement, "return_to_menu");
    StepUntilLoaded();
    // Boot, retry and home make three builds, the last again without waiting for its ad.
    EXPECT_EQ(mainBuilds, 3);
}

// --- unlock screen ---

TEST_F(ResultScreensTest, TheUnlockScreenShowsTheRewardWeapon)
{
    UI::UnlockScreen& unlock = ReachTheUnlockScreen();
    ASSERT_NE(unlock.config, nullptr);
    EXPECT_EQ(unlock.weaponIcon->sprite, unlock.config->data->skin.icon);
    EXPECT_EQ(unlock.weaponIconBG->sprite, unlock.config->data->skin.iconOutline);
    EXPECT_TRUE(unlock.noThanksBtn->GetSceneObject().IsActiveInHierarchy());
}

// A reason why no rewarded ad can be shown when the player asks for the weapon.
struct NoAdCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    bool toolkit;
    bool offline;
};

class GetWithoutAnAdTest : public ResultScreensTest, public ::testing::WithParamInterface<NoAdCase>
{
};

TEST_P(GetWithoutAnAdTest, OnlyBuzzesAndTheScreenStays)
{
    // The toolkit has to be up before the level boots, so it cannot wait until the screen is
    // there.
    if (GetParam().toolkit)
        StartToolkit();
    UI::UnlockScreen& unlock = ReachTheUnlockScreen();
    // Going offline only now means that the ads were already loaded in the flight mode case; the
    // connection at the time of the tap decides.
    Sdk::Reachability::SetOffline(GetParam().offline);
    Sdk::Haptics::ResetForTests();
    Tap(unlock, Get);
    // Gives an overlay or a reward that arrives late a full second to show itself before the
    // checks.
    PumpSdk(1.0);
    Step();
    EXPECT_THAT(Sdk::Haptics::Played(), ElementsAre(Sdk::HapticType::Selection));
    EXPECT_FALSE(Sdk::AdMediation::Instance().CurrentOverlay());
    EXPECT_TRUE(Shows("RewardScreen"));
    EXPECT_FALSE(unlock.config->unlocked);
    EXPECT_EQ(mainBuilds, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, GetWithoutAnAdTest,
                         ::testing::Values(NoAdCase{"FlightMode", true, true},
                                           NoAdCase{"ToolkitNotStarted", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultScreensTest, ARewardedAdClosedBeforeTheRewardLeavesTheWeaponLocked)
{
    StartToolkit();
    UI::UnlockScreen& unlock = ReachTheUnlockScreen();
    Tap(unlock, Get);
    auto& sdk = Sdk::AdMediation::Instance();
    ASSERT_TRUE(sdk.CurrentOverlay());
    EXPECT_TRUE(sdk.CurrentOverlay()->rewarded);
    EXPECT_EQ(sdk.CurrentOverlay()->placement, "Reward");
    // One second is too early for the reward, which the test below earns by letting the ad run for
    // six.
    PumpSdk(1.0);
    ASSERT_TRUE(sdk.PressClose());
    PumpSdk(0);
    Step();
    EXPECT_FALSE(unlock.config->unlocked);
    EXPECT_TRUE(Shows("RewardScreen"));
    EXPECT_EQ(mainBuilds, 1);
    EXPECT_FALSE(logs.Contains("RW complete started"));
}

TEST_F(ResultScreensTest, ARewardedAdWatchedToTheEndUnlocksAndSelectsTheWeapon)
{
    StartToolkit();
    UI::UnlockScreen& unlock = ReachTheUnlockScreen();
    // Taken before the tap, because the unlock screen is gone by the time the results are checked.
    Weapons::WeaponConfig* weapon = unlock.config;
    ASSERT_NE(weapon, nullptr);
    const WeaponCategory category = weapon->data->category;
    Tap(unlock, Get);
    PumpSdk(0);
    PumpSdk(6.0);
    ASSERT_TRUE(Sdk::AdMediation::Instance().PressClose());
    // Delivers the close, and it is here that the reward is granted, not when the ad reaches its
    // end.
    PumpSdk(0);

    EXPECT_TRUE(weapon->unlocked);
    auto& weapons = *Controls::WeaponsController::Instance;
    const auto& list = *weapons.GetItemsByCategory(category);
    // Compares addresses: the selected index has to lead to the very entry that was offered, not
    // to an equal one.
    EXPECT_EQ(&list[static_cast<std::size_t>(weapons.GetSelectedIndex(category))], weapon);
    EXPECT_TRUE(logs.Contains("RW complete started"));
    EXPECT_TRUE(logs.Contains("RW complete finish"));
    EXPECT_FALSE(Shows("RewardScreen"));
    EXPECT_EQ(Handler().LevelTextIndex(), 2);
    StepUntilLoaded();
    EXPECT_EQ(mainBuilds, 2);
}

TEST_F(ResultScreensTest, NoThanksDeclinesTheWeaponWhichStaysTheOffer)
{
    UI::UnlockScreen& unlock = ReachTheUnlockScreen();
    ASSERT_NE(unlock.config, nullptr);
    // The data identifies the weapon across the scene load, after which the config is fetched
    // afresh.
    const auto offered = unlock.config->data;
    Sdk::Haptics::ResetForTests();
    Tap(unlock, NoThanks); // the level moves on and "Main" is loaded again
    EXPECT_THAT(Sdk::Haptics::Played(), ElementsAre(Sdk::HapticType::Selection));
    EXPECT_FALSE(Shows("RewardScreen"));
    StepUntilLoaded();
    EXPECT_EQ(mainBuilds, 2);

    // Declined and stored so; still locked, and the next win fills the bar
    // again from the start, towards the same weapon.
    Weapons::WeaponConfig* again = Game().GetWeaponReward();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->data, offered);
    EXPECT_FALSE(again->unlocked);
    EXPECT_FALSE(again->asReward);
    WinAndWaitForTheWinScreen();
    // The win before stored a full bar, and a full bar starts over; without that the declined
    // weapon would be offered again at once.
    EXPECT_EQ(Bar().percentText->text, "0 %");
}

// --- a kill while the win is paid ---

// A won level on a store on disk, left with Next straight into the next level,
// with the store's fail point at one of the writes that makes.
class WinOnDisk : public ResultScreensWorld
{
public:
    // Test declares this as pure virtual; an empty body lets the world be built as a plain object
    // inside another test.
    void TestBody() override {}

    // Returns whether the fail point was reached, which tells the caller if this run still had a
    // write to cut.
    bool LeaveWithNext(const std::filesystem::path& dir, int failAt)
    {
        // Comes before the first use of Saves(), so that the seeding and the game both work on the
        // store in this directory.
        Engine::Storage::Open(dir);
        Saves().Save(SaveKeys::RewardFill, 0.3f);
        Boot();
        WinAndWaitForTheWinScreen();
        StepSeconds(0.3f);
        // Armed only now, so that failAt counts from the writes of the tap and not from those of
        // the setup.
        Saves().Database().ArmFailPoint(failAt);
        auto* win = Active<UI::WinScreen>("Win");
        EXPECT_NE(win, nullptr);
        if (win)
            Tap(*win, Next);
        EXPECT_EQ(Handler().LevelTextIndex(), 2) << "on to the next level";
        const bool hit = Saves().Database().FailPointHit();
        // Disarmed before the world is torn down, so that nothing written from here on is cut.
        Saves().Database().ArmFailPoint(0);
        return hit;
    }
};

TEST(ResultScreensOnDisk, AKillWhileTheWinIsPaidNeverPaysALevelWithoutMovingOn)
{
    int cutBefore = 0; // kills that left none of it
    Testing::FailAtEveryWrite(
        [&](int failAt)
        {
            // Declared outside the inner block: the directory has to outlive the world that writes
            // to it, and a fresh one per run keeps earlier runs out.
            StorageTest::TempDirectory dir;
            bool hit = false;
            {
                // The inner block ends the world before the store is opened again, so the checks
                // see only what reached the disk.
                WinOnDisk world;
                hit = world.LeaveWithNext(dir.Path(), failAt);
            }
            Engine::SaveStore stored(Engine::StorageDatabase::Open(dir.Path()));
            // Counts how many of the three results are on disk. The defaults are the state before
            // the win, so an untouched store gives 0 and a finished one 3; 1 or 2 would mean money
            // without the advance or the reverse.
            const int moved = int(stored.Load(SaveKeys::Coins, 0.0f) == 60.0f) +
                              int(stored.Load(SaveKeys::LevelTextIndex, 1) == 2) +
                              int(stored.Load(SaveKeys::LevelDataIndex, 0) == 1);
            // Writes after the set (the toolkit's play time) may be cut too.
            EXPECT_TRUE(moved == 0 || moved == 3) << moved << " of the reward and the advance";
            cutBefore += moved == 0 ? 1 : 0;
            // A run in which nothing was cut has to leave the whole result, so an early return or
            // a missing save cannot pass as 0.
            EXPECT_TRUE(hit || moved == 3);
            return hit;
        });
    Engine::Storage::Reset();
    // The writes belong to one transaction, so a cut at any of them, the commit included, leaves
    // nothing. The number changes when a write is added to the set or taken out.
    EXPECT_EQ(cutBefore, 6) << "the money, the bar, the template, both numbers and the commit";
}

// The reward weapon won by watching the ad to its end, on a store on disk,
// with the store's fail point at one of the writes from the close of the ad.
class UnlockOnDisk : public ResultScreensWorld
{
public:
    void TestBody() override {}

    bool TakeTheWeapon(const std::filesystem::path& dir, int failAt)
    {
        Engine::Storage::Open(dir);
        Saves().Save(SaveKeys::RewardFill, 0.9f);
        StartToolkit();
        Boot();
        WinAndWaitForTheWinScreen();
        StepSeconds(3.0f); // the bar fills; the unlock screen follows
        auto* unlock = Active<UI::UnlockScreen>("RewardScreen");
        EXPECT_NE(unlock, nullptr);
        // Without an offer there is nothing to cut; returning false also keeps the caller from
        // going on to further fail points.
        if (!unlock || !unlock->config)
            return false;
        StepSeconds(0.3f);
        weapon = unlock->config->data;
        Tap(*unlock, Get);
        PumpSdk(0);
        PumpSdk(6.0);
        // Armed after the ad has been watched but before it is closed, because the close starts
        // the writes under test.
        Saves().Database().ArmFailPoint(failAt);
        EXPECT_TRUE(Sdk::AdMediation::Instance().PressClose());
        PumpSdk(0);
        auto& weapons = *Controls::WeaponsController::Instance;
        const auto& list = *weapons.GetItemsByCategory(weapon->category);
        // Finds the weapon's place in its category, the number the selection is expected to store.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].data == weapon)
                index = static_cast<int>(i);
        EXPECT_EQ(Handler().LevelTextIndex(), 2) << "on to the next level";
        const bool hit = Saves().Database().FailPointHit();
        Saves().Database().ArmFailPoint(0);
        return hit;
    }

    // Shared ownership keeps the data alive after the world is gone, when the caller needs its
    // save key and category.
    std::shared_ptr<const SO::WeaponData> weapon;
    // Stays -1 if the weapon is not found, which the stored selection's default of 0 does not
    // match.
    int index = -1;
};

TEST(ResultScreensOnDisk, AKillWhileTheRewardWeaponIsTakenLeavesItWholeOrNotAtAll)
{
    int cutBefore = 0;
    Testing::FailAtEveryWrite(
        [&](int failAt)
        {
            StorageTest::TempDirectory dir;
            bool hit = false;
            // Copied out of the world, which is destroyed before the store is checked.
            std::shared_ptr<const SO::WeaponData> weapon;
            int index = -1;
            {
                UnlockOnDisk world;
                hit = world.TakeTheWeapon(dir.Path(), failAt);
                weapon = world.weapon;
                index = world.index;
            }
            if (!weapon)
                return false;
            Engine::SaveStore stored(Engine::StorageDatabase::Open(dir.Path()));
            // As with the win, 0 means untouched and 3 complete. The selection defaults to 0, so
            // this relies on the reward weapon not being first in its category: with index 0 an
            // empty store would already count 1.
            const int taken = int(stored.Load(weapon->saveKey, Weapons::WeaponSaveData{}).Unlocked) +
                              int(stored.Load(SaveKeys::SelectedSkinKey(weapon->category), 0) == index) +
                              int(stored.Load(SaveKeys::LevelTextIndex, 1) == 2);
            // (The category was already the weapon's: the first level selects it.)
            EXPECT_TRUE(taken == 0 || taken == 3) << taken << " of the weapon, its selection and the advance";
            cutBefore += taken == 0 ? 1 : 0;
            return hit;
        });
    Engine::Storage::Reset();
    // A lower limit, not an exact count: at least the seven writes named here must each take the
    // whole set with them when cut.
    EXPECT_GE(cutBefore, 7) << "the weapon, its category and index, the template, both numbers, the commit";
}
} // namespace
