/*
 * Checks when an interstitial may be shown and how requests are passed on. A limiter reads its
 * limits from settings, lets remote values override them, and follows level starts and ad closes
 * over the event bus; the ad manager asks it before it forwards an interstitial to the network.
 * The fixture owns the events and raises them by hand, and time moves only when a test advances
 * its clock. Fakes for the remote configuration and the ads record what reaches them, so the tests
 * can compare whole sequences of requests.
 */
#include "game/toolkit/ads/AdsLimiter.h"

#include "ToolkitFixture.h"
#include "game/toolkit/ads/AdManager.h"
#include "game/toolkit/prompts/SubscriptionsManager.h"
#include "game/toolkit/remoteconfig/RemoteConfigsHandler.h"

#include <functional>

using namespace ToolkitTesting;
using Runtime::AdsLimiter;
using Runtime::AdsSettings;

namespace
{
// A remote configuration with values set by the test.
class FakeRemoteConfig : public Runtime::RemoteConfigsHandler
{
public:
    std::map<std::string, std::string> values;
    std::vector<std::string> asked; // "name=default"

    // The question is recorded before the lookup, so names without a value show up too. A missing
    // name returns the default it was asked with, which lets the limiter keep its current value.
    std::string GetValue(const std::string& name, const std::string& defaultValue) override
    {
        asked.push_back(name + "=" + defaultValue);
        auto it = values.find(name);
        return it == values.end() ? defaultValue : it->second;
    }
    // Opens the inherited update notification to the tests; a limiter that is still alive answers
    // it by reading its values again.
    void Fire() { InvokeConfigUpdate(); }
};

// Shows nothing, remembers what it was asked.
class FakeAds : public Runtime::IInterstial, public Runtime::IRewardedAd
{
public:
    std::vector<std::string> interstitials;
    std::vector<std::string> rewarded;
    void ShowInterstitial(const std::string& placement) override { interstitials.push_back(placement); }
    // Runs both callbacks inside the call, completed first, and skips those that are empty. It
    // raises no bus events, so the limiter does not notice these ads.
    void ShowRewarded(const std::string& placement, Callback completed, Callback closed) override
    {
        rewarded.push_back(placement);
        if (completed)
            completed();
        if (closed)
            closed();
    }
};

class AdsLimiterTest : public ToolkitTest
{
protected:
    // AddEvent hands back the function that raises the event, and the tests keep it to play the
    // part of the game or the ad network. The events must exist before a limiter or manager
    // registers for them.
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // The owners of the events the limiter listens to.
        raiseInterHiden = Bus().AddEvent("InterstitialHiden");
        raiseRewardedHiden = Bus().AddEvent("RewardedHiden");
        raiseStart = Bus().AddEvent("Start");
        // Win and Fail are there for the ad manager tests, where automatic interstitials listen to
        // them.
        raiseWin = Bus().AddEvent("Win");
        raiseFail = Bus().AddEvent("Fail");
    }

    std::unique_ptr<AdsLimiter> MakeLimiter(AdsSettings settings = {})
    {
        return AdsLimiter::Create(remote, settings);
    }
    // The level travels as text in the event value, and the limiter has to parse it.
    void StartLevel(int level) { raiseStart("LevelStart", std::to_string(level)); }

    FakeRemoteConfig remote;
    FakeAds ads;
    Runtime::EventsObserver::RaiseCallback raiseInterHiden, raiseRewardedHiden, raiseStart, raiseWin,
        raiseFail;
};

// The defaults are level 2 and a cooldown of 30 s, compared in whole seconds and strictly. With
// the 30 s counted at start, 0.9 s more makes 30.9, which counts as 30 and is not above 30; one
// second makes 31 and passes. Level 1 is refused even after a minute.
TEST_F(AdsLimiterTest, FirstAdWaitsForTheMinimumLevelAndTheStartUpCooldown)
{
    // The first cooldown counts 30 s as already passed at start-up.
    struct Case
    {
        int level;
        double secondsAfterStart;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {0, 60, false}, {1, 60, false}, {2, 0, false}, {2, 0.9, false}, {2, 1, true}, {7, 1, true},
    };
    for (const auto& c : cases)
    {
        // Each case gets a new limiter, since the start-up cooldown is counted from its creation.
        auto limiter = MakeLimiter();
        StartLevel(c.level);
        clock.Advance(c.secondsAfterStart);
        EXPECT_EQ(limiter->CanShowInter(), c.allowed)
            << "level " << c.level << " after " << c.secondsAfterStart;
    }
}

TEST_F(AdsLimiterTest, CooldownDependsOnTheKindOfTheLastClosedAd)
{
    AdsSettings settings;
    // The two cooldowns differ so that using the wrong one shows: 11 s after a rewarded ad is
    // allowed, while 10.5 s after an interstitial is not.
    settings.interstitialCD_aInter = 30;
    settings.interstitialCD_aRewarded = 10;
    struct Case
    {
        bool rewarded;
        double after;
        bool allowed;
    };
    // Fractions are cut off before the comparison: 30.9 s counts as 30 and is refused with a
    // cooldown of 30, and 10.99 s counts as 10 and is refused with a cooldown of 10. The first
    // whole second above the limit passes.
    const std::vector<Case> cases = {
        {false, 10.5, false}, {false, 30, false},   {false, 30.9, false}, {false, 31, true},
        {true, 10, false},    {true, 10.99, false}, {true, 11, true},
    };
    for (const auto& c : cases)
    {
        auto limiter = MakeLimiter(settings);
        StartLevel(5);
        // Lets the start-up cooldown run out, so that only the ad closed next can hold an
        // interstitial back.
        clock.Advance(100);
        c.rewarded ? raiseRewardedHiden("unit", {}) : raiseInterHiden("unit", {});
        EXPECT_EQ(limiter->lastAdIsInter(), !c.rewarded);
        clock.Advance(c.after);
        EXPECT_EQ(limiter->IsInterOffCD(), c.allowed)
            << (c.rewarded ? "rewarded" : "inter") << " after " << c.after;
    }
}

TEST_F(AdsLimiterTest, PlayTimeGateAccumulatesAcrossRunsOnlyWhenAsked)
{
    AdsSettings settings;
    // With the level rule off, the total play time decides about the first interstitial.
    settings.useMinLevels = false;
    settings.minPlaytimeToShowAd = 120;
    {
        auto firstRun = MakeLimiter(settings);
        clock.Advance(100.7);
        // Asking is also what stores the time: the 100.7 s of this run are saved as 100, short of
        // the 120 required.
        EXPECT_FALSE(firstRun->IsFirstInterAvaliable());
    }
    EXPECT_EQ(preferences.GetInt("playedTime", -1), 100);
    {
        auto secondRun = MakeLimiter(settings);
        clock.Advance(30);
        // The stored 100 s and the 30 s of this run make 130, which is enough. The clock stands
        // still for the question after it, so the stored total stays at 130.
        EXPECT_TRUE(secondRun->IsFirstInterAvaliable());
        EXPECT_TRUE(secondRun->CanShowInter());
    }
    EXPECT_EQ(preferences.GetInt("playedTime", -1), 130);

    // A run that never asked leaves nothing behind.
    preferences.SetInt("playedTime", 0);
    {
        auto silentRun = MakeLimiter(settings);
        clock.Advance(100);
    }
    auto nextRun = MakeLimiter(settings);
    clock.Advance(30);
    // The 100 s of the silent run were not saved, so this run starts from 0 and reaches only 30.
    EXPECT_FALSE(nextRun->IsFirstInterAvaliable());
    EXPECT_EQ(preferences.GetInt("playedTime", -1), 30);
}

TEST_F(AdsLimiterTest, ClockSetBackDoesNotTakePlayTimeAway)
{
    AdsSettings settings;
    settings.useMinLevels = false;
    preferences.SetInt("playedTime", 50);
    auto limiter = MakeLimiter(settings);
    // The elapsed time is now negative. It must not be added to the stored 50 s, or a player who
    // changes the clock would lose play time.
    clock.Advance(-3600);
    limiter->IsFirstInterAvaliable();
    EXPECT_EQ(preferences.GetInt("playedTime", -1), 50);
}

// A remote value counts only if the whole text is an integer that fits. Spaces around it are
// accepted, so " 45 " gives 45, but "12.5" and "x5" are not cut down to 12 or 5, and 99999999999
// is beyond the range of a 32-bit int. In those cases the settings value stays: 30 for the
// cooldowns, 120 for the seconds.
TEST_F(AdsLimiterTest, RemoteValuesOverrideWhenTheyParseAndAreIgnoredOtherwise)
{
    using Getter = std::function<int(const AdsLimiter&)>;
    struct Case
    {
        std::string key;
        std::string value;
        // Each case names the getter to check, so one table covers four different limits.
        Getter field;
        int expected;
    };
    const Getter cd = [](const AdsLimiter& l) { return l.interstitialCD_aInter(); };
    const Getter cdRewarded = [](const AdsLimiter& l) { return l.interstitialCD_aRewarded(); };
    const Getter level = [](const AdsLimiter& l) { return l.minLevelToShowAd(); };
    const Getter seconds = [](const AdsLimiter& l) { return l.minPlaytimeToShowAd(); };
    const std::vector<Case> cases = {
        {"inters_cd", "60", cd, 60},
        {"inters_cd", " 45 ", cd, 45},
        {"inters_cd", "abc", cd, 30},
        {"inters_cd", "12.5", cd, 30},
        {"inters_cd", "", cd, 30},
        {"inters_cd", "99999999999", cd, 30},
        {"inters_cd_rv", "5", cdRewarded, 5},
        {"inters_cd_rv", "x5", cdRewarded, 30},
        {"inters_level", "4", level, 4},
        {"inters_seconds", "300", seconds, 300},
        {"inters_seconds", "-", seconds, 120},
    };
    for (const auto& c : cases)
    {
        // Set before the limiter is made, because it reads the configuration during its set-up.
        remote.values = {{c.key, c.value}};
        auto limiter = MakeLimiter();
        EXPECT_EQ(c.field(*limiter), c.expected) << c.key << "=\"" << c.value << "\"";
    }
}

// This switch does not follow the rule for the numeric limits: a text that is no number, such as
// "yes", turns it off and does not keep the default, which is on.
TEST_F(AdsLimiterTest, UseLevelsIsTrueOnlyForOne)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"0", false}, {"1", true}, {"2", false}, {"-1", false}, {"yes", true}};
    for (const auto& [value, expected] : cases)
    {
        remote.values = {{"inters_uselvls", value}};
        EXPECT_EQ(MakeLimiter()->useMinLevels(), expected) << value;
    }
}

TEST_F(AdsLimiterTest, AsksWithTheCurrentValuesAndRereadsOnEveryUpdate)
{
    AdsSettings settings;
    settings.useMinLevels = false;
    settings.interstitialCD_aInter = 40;
    auto limiter = MakeLimiter(settings);
    // The current values go out as the defaults of the questions, with the switch written as 0 or
    // 1. A name the remote side does not know therefore comes back unchanged.
    EXPECT_EQ(remote.asked, (std::vector<std::string>{"inters_cd=40", "inters_cd_rv=30", "inters_level=2",
                                                      "inters_seconds=120", "inters_uselvls=0"}));

    remote.values = {{"inters_cd", "90"}, {"inters_uselvls", "1"}};
    remote.Fire();
    EXPECT_EQ(limiter->interstitialCD_aInter(), 90);
    EXPECT_TRUE(limiter->useMinLevels());
}

// A text that is no number and an empty value both leave the last known level in place, so a
// malformed event does not reset the player to level 0.
TEST_F(AdsLimiterTest, LevelStartValueSetsTheLevelOnlyWhenItIsANumber)
{
    auto limiter = MakeLimiter();
    raiseStart("LevelStart", "7");
    EXPECT_EQ(limiter->curLevel(), 7);
    raiseStart("LevelStart", "seven");
    EXPECT_EQ(limiter->curLevel(), 7);
    raiseStart("LevelStart", {});
    EXPECT_EQ(limiter->curLevel(), 7);
}

TEST_F(AdsLimiterTest, TeardownRemovesItsHandlersAndIgnoresLaterUpdates)
{
    {
        auto limiter = MakeLimiter();
        EXPECT_EQ(Bus().ListenerCount("InterstitialHiden"), 1u);
    }
    EXPECT_EQ(Bus().ListenerCount("InterstitialHiden"), 0u);
    EXPECT_EQ(Bus().ListenerCount("RewardedHiden"), 0u);
    EXPECT_EQ(Bus().ListenerCount("Start"), 0u);
    // Set-up has already asked its questions. After clearing them, a new entry could only come
    // from the destroyed limiter still being called by the update.
    remote.asked.clear();
    remote.Fire();
    EXPECT_TRUE(remote.asked.empty());
}

// A limiter whose set-up steps are its own: they must be the ones that run.
class OwnSetUpLimiter : public AdsLimiter
{
public:
    explicit OwnSetUpLimiter(std::vector<std::string>& steps) : _steps(steps) {}
    // Hands on to the base step, so the settings still take effect; InitEvents below leaves its
    // base step out, and no handlers are registered.
    void InitValues(const AdsSettings& settings) override
    {
        _steps.push_back("values");
        AdsLimiter::InitValues(settings);
    }
    void InitEvents() override { _steps.push_back("events"); }

private:
    std::vector<std::string>& _steps;
};

TEST_F(AdsLimiterTest, AnOverrideRunsItsOwnSetUpSteps)
{
    std::vector<std::string> steps;
    AdsSettings settings;
    settings.minLevelToShowAd = 4;
    {
        // Create runs the steps once the object is complete. Called from the base constructor,
        // virtual functions would reach the base versions and these overrides would be passed
        // over.
        auto limiter = AdsLimiter::Create<OwnSetUpLimiter>(remote, settings, steps);
        EXPECT_EQ(steps, (std::vector<std::string>{"values", "events"}));
        EXPECT_EQ(limiter->minLevelToShowAd(), 4);
        EXPECT_EQ(Bus().ListenerCount("InterstitialHiden"), 0u) << "the override registers nothing";
    }
    EXPECT_TRUE(Errors().empty()) << "nothing of ours to remove on teardown";
}

TEST_F(AdsLimiterTest, RewardedAdsAreNeverLimited)
{
    // No level has started and no time has passed, a state in which an interstitial is refused.
    auto limiter = MakeLimiter();
    EXPECT_TRUE(limiter->CanShowRW());
}

class AdManagerTest : public AdsLimiterTest
{
};

// The count starts at 1 with the first request, and requests 5 and 10 are held back. They still
// count, so eleven requests bring playedLvl to 11 with nine ads shown. The fake raises no hide
// event, so the cooldown does not start again between requests.
TEST_F(AdManagerTest, EveryFifthRequestIsLeftToTheSubscriptionWindow)
{
    auto limiter = MakeLimiter();
    Runtime::AdManager manager(ads, ads, *limiter, false);
    StartLevel(10);
    clock.Advance(5);
    for (int i = 1; i <= 11; ++i)
        manager.ShowInterstitialAd("p" + std::to_string(i));
    EXPECT_EQ(ads.interstitials,
              (std::vector<std::string>{"p1", "p2", "p3", "p4", "p6", "p7", "p8", "p9", "p11"}));
    EXPECT_EQ(manager.playedLvl(), 11);
    EXPECT_TRUE(log.ContainsLine("Show Interstitial with placement id = p1"));
    EXPECT_FALSE(log.Contains("placement id = p5"));
}

// Without a started level the limiter turns each request down. The count moves on regardless, so a
// refused request can use up the place of a fifth one.
TEST_F(AdManagerTest, RefusedRequestsStillCount)
{
    auto limiter = MakeLimiter();
    Runtime::AdManager manager(ads, ads, *limiter, false);
    for (int i = 0; i < 3; ++i)
        manager.ShowInterstitialAd("OnLevelComplete");
    EXPECT_TRUE(ads.interstitials.empty());
    EXPECT_EQ(manager.playedLvl(), 3);
}

// The automatic mode is only a pair of bus handlers: a manager built with false registers none,
// and one built with true removes its own when it goes. Level 3 and two seconds satisfy the
// limiter, so in the first block it is the missing handler that keeps ads away.
TEST_F(AdManagerTest, AutomaticInterstitialsFollowLevelEndsOnlyWhenSwitchedOn)
{
    auto limiter = MakeLimiter();
    StartLevel(3);
    clock.Advance(2);
    {
        Runtime::AdManager off(ads, ads, *limiter, false);
        EXPECT_EQ(Bus().ListenerCount("Win"), 0u);
        raiseWin("LevelComplete", "3");
        EXPECT_TRUE(ads.interstitials.empty());
    }
    {
        Runtime::AdManager on(ads, ads, *limiter, true);
        raiseWin("LevelComplete", "3");
        raiseFail("LevelFail", "3");
        EXPECT_EQ(ads.interstitials, (std::vector<std::string>{"OnWinScreen", "OnLoseScreen"}));
    }
    EXPECT_EQ(Bus().ListenerCount("Win"), 0u);
    EXPECT_EQ(Bus().ListenerCount("Fail"), 0u);
}

// The limiter would refuse an interstitial in this state, yet the rewarded request passes, and
// both callbacks reach the ad network as given.
TEST_F(AdManagerTest, RewardedRequestsGoStraightThrough)
{
    auto limiter = MakeLimiter();
    Runtime::AdManager manager(ads, ads, *limiter, false);
    int completed = 0, closed = 0;
    manager.ShowRewardedAd(
        "Reward", [&] { ++completed; }, [&] { ++closed; });
    EXPECT_EQ(ads.rewarded, std::vector<std::string>{"Reward"});
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.ContainsLine("Show Rewarded with placement id = Reward"));
}
} // namespace
