/*
 * Brings the toolkit up through its singleton and checks what start-up builds, what it logs and
 * how the managers then act on each other. A test puts settings in place with UseSettings, calls
 * Initilize, then sends level reports or ad requests and reads the result from the captured log,
 * the event bus or the SDK singletons. Two kinds of time are moved by hand: clock.Advance moves
 * the wall clock that ad pacing reads, while Pump runs the SDKs' main-thread queue. Settings have
 * to be in place before Initilize.
 */
#include "game/toolkit/KorrinToolKit.h"

#include "ToolkitFixture.h"
#include "game/toolkit/settings/SDKSettings.h"
#include "sdk/AdMediation.h"
#include "sdk/GameAnalytics.h"

using namespace ToolkitTesting;
using Runtime::KorrinToolKit;

namespace
{
class KorrinToolKitTest : public ToolkitTest
{
protected:
    // Asks for the singleton on each call instead of keeping a reference, so a replaced instance
    // would show up as a different address.
    KorrinToolKit& Toolkit() { return KorrinToolKit::Instance(); }
    // Other ad settings keep their defaults, so a test using this differs from the default
    // settings in the enabled flag alone.
    Runtime::AdsSettings AdsOff()
    {
        Runtime::AdsSettings ads;
        ads.isEnabled = false;
        return ads;
    }
};

// Before Initilize the accessors return null, so code that may run earlier has to check the
// pointer.
TEST_F(KorrinToolKitTest, NothingIsBuiltBeforeInitilize)
{
    EXPECT_FALSE(Toolkit().wasInitialized());
    EXPECT_EQ(Toolkit().adManager(), nullptr);
    EXPECT_EQ(Toolkit().analyticsManager(), nullptr);
    EXPECT_EQ(Toolkit().rateUsManager(), nullptr);
    EXPECT_EQ(Toolkit().subscriptionManager(), nullptr);
}

TEST_F(KorrinToolKitTest, StartUpShowsTheFirstSubscriptionAroundTheCallback)
{
    UseSettings();
    std::vector<std::string> order;
    Toolkit().Initilize(
        [&]
        {
            // The window was shown already; listen for its close, raised next.
            order.push_back(log.Contains("[DummySubscription]Subscription shown") ? "after show"
                                                                                  : "before show");
            Bus().RegisterAction("SubscriptionClosed",
                                 Runtime::EventsObserver::Action::FromClosure(
                                     [&](const std::string& label, const Runtime::EventValue&)
                                     { order.push_back(label); }));
        });
    // No Pump is needed: the window, the callback and the close all happen inside Initilize, in
    // that order. A listener registered after Initilize returns would miss this first close.
    EXPECT_EQ(order, (std::vector<std::string>{"after show", "SubscriptionClosed"}));
    EXPECT_TRUE(Toolkit().wasInitialized());
    // The settings must not stay loaded once start-up has returned.
    EXPECT_FALSE(Runtime::SDKSettings::IsLoaded());
}

TEST_F(KorrinToolKitTest, SecondInitilizeChangesNothing)
{
    UseSettings();
    Toolkit().Initilize();
    auto* adManager = Toolkit().adManager();
    // Taken as a baseline: a second start-up that registered its listeners again would raise this
    // count and have each win handled twice.
    const auto winListeners = Bus().ListenerCount("Win");
    // The first start-up logs its own subscription window, so without this the last check would
    // find that older line.
    log.Clear();
    Toolkit().Initilize();
    EXPECT_EQ(Errors(), std::vector<std::string>{"KorrinToolKit was already initialized"});
    EXPECT_EQ(Toolkit().adManager(), adManager);
    EXPECT_EQ(Bus().ListenerCount("Win"), winListeners);
    EXPECT_FALSE(log.Contains("Subscription shown"));
}

TEST_F(KorrinToolKitTest, AssigningASecondRootIsRefused)
{
    auto& first = Toolkit();
    // The first instance must exist before this call. The setter then keeps it and logs an error
    // instead of swapping the root under code that holds pointers to its managers.
    KorrinToolKit::SetInstance(std::make_unique<KorrinToolKit>());
    EXPECT_EQ(Errors(), std::vector<std::string>{"General SDK Instance already exists"});
    EXPECT_EQ(&Toolkit(), &first);
}

TEST_F(KorrinToolKitTest, WithAdsOnEveryEventExistsAndListenersAreInOrder)
{
    Runtime::AdsSettings ads;
    // Switched on so that the automatic interstitial joins the Win and Fail listeners counted
    // below.
    ads.automaticInterOnComleteLevel = true;
    UseSettings(AllKeys(), ads);
    Toolkit().Initilize();
    EXPECT_TRUE(Bus().HasEvent2("InterstitialFailed"));
    EXPECT_TRUE(Bus().HasEvent2("RewardedRewardRecieved"));
    // The adapter reloads, then the limiter records the close.
    EXPECT_EQ(Bus().ListenerCount("InterstitialHiden"), 2u);
    EXPECT_EQ(Bus().ListenerCount("RewardedHiden"), 2u);
    // Automatic interstitial, rating, subscription.
    EXPECT_EQ(Bus().ListenerCount("Win"), 3u);
    EXPECT_EQ(Bus().ListenerCount("Fail"), 3u);
    EXPECT_EQ(Bus().ListenerCount("Start"), 1u);
    EXPECT_TRUE(Errors().empty());
    // The SDKs start through the queue, so it gets 0.2 seconds before their flags are read.
    Pump(0.2);
    EXPECT_TRUE(Sdk::AdMediation::Instance().IsInitialized());
    EXPECT_TRUE(Sdk::GameAnalytics::Instance().IsInitialized());

    // The order shows: the limiter counts a rewarded ad's close before the
    // game hears of it, so an interstitial asked for from the close callback
    // waits out the rewarded cooldown.
    Pump(0.5);
    Toolkit().analyticsManager()->SendLevelStart(3, 1, 3, "Regular");
    // Level 3 and a 40 second wait would otherwise allow an interstitial: the pacing test gets one
    // at level 2 after the same wait. A refusal below therefore points to the rewarded ad's close.
    clock.Advance(40);
    // Starts as true so that the final check cannot pass by default; closed separately proves that
    // the callback ran.
    bool shownFromClose = true;
    bool closed = false;
    Toolkit().adManager()->ShowRewardedAd("Reward", nullptr,
                                          [&]
                                          {
                                              closed = true;
                                              log.Clear();
                                              Toolkit().adManager()->ShowInterstitialAd("after_reward");
                                              shownFromClose = log.Contains("placement id = after_reward");
                                          });
    // The ad opens and plays on the queue, and PressClose must then report that the press was
    // accepted. The close callback also arrives through the queue, hence one more Pump before
    // closed is read.
    Pump(0);
    Pump(6);
    ASSERT_TRUE(Sdk::AdMediation::Instance().PressClose());
    Pump(0);
    ASSERT_TRUE(closed);
    EXPECT_FALSE(shownFromClose);
}

TEST_F(KorrinToolKitTest, WithAdsOffTheDummyServesRequestsAndTheAdSdkStaysOff)
{
    UseSettings(AllKeys(), AdsOff());
    Toolkit().Initilize();
    EXPECT_FALSE(Bus().HasEvent2("InterstitialFailed"));
    // Five times the wait used in the ads-on test, so an ad SDK that was merely slow to start
    // would be caught here.
    Pump(1);
    EXPECT_FALSE(Sdk::AdMediation::Instance().IsInitialized());

    std::vector<std::string> outcome;
    Toolkit().adManager()->ShowRewardedAd(
        "Reward", [&] { outcome.push_back("completed"); }, [&] { outcome.push_back("closed"); });
    // The dummy runs both callbacks before ShowRewardedAd returns, the close first and the
    // completion second. Code using the manager must not rely on the reward arriving before the
    // close.
    EXPECT_EQ(outcome, (std::vector<std::string>{"closed", "completed"}));
}

TEST_F(KorrinToolKitTest, TheGamesReportsDrivePacingAndPrompts)
{
    UseSettings(AllKeys(), AdsOff());
    Toolkit().Initilize();
    auto& analytics = *Toolkit().analyticsManager();
    auto& ads = *Toolkit().adManager();

    analytics.SendLevelStart(1, 1, 1, "Regular");
    clock.Advance(40);
    analytics.SendLevelCompleted();
    ads.ShowInterstitialAd("OnLevelComplete"); // level 1: below the first-ad level
    EXPECT_FALSE(log.Contains("Show Dummy inter"));

    // Same 40 second wait as for level 1, so the level number is what changes the answer from
    // refused to shown.
    analytics.SendLevelStart(2, 1, 2, "Regular");
    clock.Advance(40);
    analytics.SendLevelCompleted();
    ads.ShowInterstitialAd("OnLevelComplete");
    EXPECT_TRUE(log.ContainsLine("Show Dummy inter OnLevelComplete"));

    // The dummy's close started the cooldown: the next request right away waits.
    log.Clear();
    ads.ShowInterstitialAd("On Level Failed");
    EXPECT_FALSE(log.Contains("Show Dummy inter"));

    const auto progression = Sdk::GameAnalytics::Instance().Report().EventsNamed("progression");
    // Two level starts and two completions make four progression events; the interstitial requests
    // add none.
    EXPECT_EQ(progression.size(), 4u);
}

TEST_F(KorrinToolKitTest, MissingKeysLeaveEachSdkOffWithItsOwnMessage)
{
    // An empty key list still puts a settings asset in place, so this covers absent keys and not
    // absent settings.
    UseSettings({});
    Toolkit().Initilize();
    EXPECT_TRUE(Toolkit().wasInitialized());
    // The AppsFlyer text has no closing full stop while the other two have one, and the expected
    // strings must follow that exactly.
    EXPECT_TRUE(log.ContainsLine("[SDK] Can't connect to AppLovin. Key is empty. Check the initial data."));
    EXPECT_TRUE(log.ContainsLine("[SDK] Can't connect to AppsFlyer. Key is empty. Check the initial data"));
    EXPECT_TRUE(
        log.ContainsLine("[SDK] Can't connect to GameAnalytics. Key is empty. Check the initial data."));
    // The rest of the toolkit works.
    Toolkit().analyticsManager()->SendLevelStart(3, 1, 3, "Regular");
    clock.Advance(1);
    Toolkit().adManager()->ShowInterstitialAd("OnLevelComplete");
    // One second into the level the request is refused by the pacing, and the logged answer shows
    // that the ad path still runs without keys.
    EXPECT_TRUE(log.ContainsLine("ShownInter False"));
}

TEST_F(KorrinToolKitTest, TeardownLeavesNoListenersBehind)
{
    UseSettings();
    Toolkit().Initilize();
    KorrinToolKit::ResetForTests();
    // The bus outlives the toolkit, so a listener left on it would be called for a manager that is
    // gone. The events themselves are removed as well.
    for (const char* name : {"Win", "Fail", "Start", "InterstitialHiden", "RewardedHiden"})
        EXPECT_EQ(Bus().ListenerCount(name), 0u) << name;
    EXPECT_FALSE(Bus().HasEvent("SubscriptionShow"));
    EXPECT_FALSE(Bus().HasEvent("Win"));
}
} // namespace
