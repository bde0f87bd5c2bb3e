#include "ToolkitFixture.h"
#include "game/toolkit/ads/AdsLimiter.h"
#include "game/toolkit/ads/ApplovingAds.h"
#include "game/toolkit/ads/ApplovingInit.h"
#include "game/toolkit/ads/DummyAdsImplementation.h"
#include "game/toolkit/ads/SorvikAds.h"
#include "game/toolkit/ads/SorvikInit.h"
#include "game/toolkit/remoteconfig/RemoteConfigsHandler.h"
#include "sdk/AdMediation.h"

using namespace ToolkitTesting;
using Runtime::AdTypes;

namespace
{
class DummyAdsTest : public ToolkitTest
{
};

TEST_F(DummyAdsTest, RewardedCompletesAtOnceClosingFirstAndStartsTheRewardedCooldown)
{
    Runtime::DummyAdsImplementation dummy;
    Runtime::RemoteConfigsHandler remote;
    // The dummy, built first, already owns the two hide events the limiter listens to. Start has
    // no owner in this test, so it is added by hand before the limiter registers for it.
    Bus().AddEvent("Start");
    auto limiter = Runtime::AdsLimiter::Create(remote, {});
    // The callbacks and the bus listeners write into one list, so their order relative to each
    // other can be checked and not just that each of them ran.
    std::vector<std::string> order;
    BusRecorder recorder;
    Bus().RegisterAction("RewardedShown",
                         Runtime::EventsObserver::Action::FromClosure(
                             [&](const std::string& label, const Runtime::EventValue& value)
                             { order.push_back("shown " + label + " " + value.ToString()); }));
    Bus().RegisterAction("RewardedHiden",
                         Runtime::EventsObserver::Action::FromClosure(
                             [&](const std::string& label, const Runtime::EventValue& value)
                             { order.push_back("hiden " + label + " " + value.ToString()); }));

    // No Pump follows: the dummy runs both callbacks and raises both events before the call
    // returns. Closed comes ahead of completed, so game code must not take a close without a
    // reward so far as proof that none will come.
    dummy.ShowRewarded(
        "Reward", [&] { order.push_back("completed"); }, [&] { order.push_back("closed"); });
    EXPECT_EQ(order, (std::vector<std::string>{"closed", "completed", "shown RWShow Reward 1",
                                               "hiden RWHiden Reward 1"}));
    // The limiter learned of the ad through RewardedHiden alone, and from then on it applies the
    // cooldown for rewarded ads.
    EXPECT_FALSE(limiter->lastAdIsInter());
    EXPECT_TRUE(log.ContainsLine("Show Dummy rw Reward"));
}

TEST_F(DummyAdsTest, InterstitialRaisesShownThenHiden)
{
    Runtime::DummyAdsImplementation dummy;
    BusRecorder recorder;
    Bus().RegisterAction("InterstitialShown", recorder.Listener("shown"));
    Bus().RegisterAction("InterstitialHiden", recorder.Listener("hiden"));
    dummy.ShowInterstitial("OnLevelComplete");
    // A recorded call reads tag, label and value joined by colons. The dummy puts the placement
    // into the label, while the AppLovin adapter puts the ad unit there.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"shown:InterShow OnLevelComplete:1",
                                                        "hiden:InterHiden OnLevelComplete:1"}));
    dummy.ShowBanner();
    dummy.HideBanner();
    EXPECT_TRUE(log.ContainsLine("Show Dummy banner"));
    EXPECT_TRUE(log.ContainsLine("Hide Dummy banner"));
}

TEST_F(DummyAdsTest, OwnsOnlyTheFourShowAndHideEventsAndTakesThemAway)
{
    {
        Runtime::DummyAdsImplementation dummy;
        for (const char* name : {"InterstitialShown", "RewardedShown", "InterstitialHiden", "RewardedHiden"})
            EXPECT_TRUE(Bus().HasEvent(name)) << name;
        for (const char* name : {"InterstitialClicked", "RewardedClicked"})
            EXPECT_FALSE(Bus().HasEvent(name)) << name;
        // Failed and reward events are looked up with HasEvent2, a separate lookup from the one
        // for shown, hidden and clicked events. Asking HasEvent for them would not test the same
        // thing.
        for (const char* name : {"InterstitialFailed", "RewardedFailed", "RewardedRewardRecieved"})
            EXPECT_FALSE(Bus().HasEvent2(name)) << name;
    }
    // The closing brace above destroyed the dummy, and its events went with it.
    EXPECT_FALSE(Bus().HasEvent("RewardedHiden"));
}

TEST_F(DummyAdsTest, SecondNetworkStubsShowNothing)
{
    Runtime::SorvikAds sorvik;
    // The stub shows no ads and still provides the event, so code that listens for a rewarded
    // close can register while this network is in use.
    EXPECT_TRUE(Bus().HasEvent("RewardedHiden"));
    EXPECT_FALSE(sorvik.IsAdAvaliable(AdTypes::Rewarded));
    int calls = 0;
    sorvik.ShowRewarded(
        "Reward", [&] { ++calls; }, [&] { ++calls; });
    // Not even the closed callback runs, so a caller must not wait for it after asking a network
    // without an ad.
    EXPECT_EQ(calls, 0);
    Runtime::SorvikInit init;
    init.Initilize();
    init.ShowBanner();
    init.HideBanner();
    EXPECT_TRUE(log.ContainsLine("[Sorvik] show Banner"));
    EXPECT_TRUE(log.ContainsLine("[Sorvik] Hide Banner"));
}

// The real adapter against the ad-mediation stand-in.
class ApplovingAdsTest : public ToolkitTest
{
protected:
    // The settings must be in place before StartSdk, because the adapters take their SDK key and
    // ad units from them. A test that needs other settings calls UseSettings again before
    // starting.
    void SetUp() override
    {
        ToolkitTest::SetUp();
        UseSettings();
    }
    // The adapters go before the base fixture is taken down, and in the reverse order of their
    // creation, since their destruction still removes handlers from the bus.
    void TearDown() override
    {
        ads.reset();
        init.reset();
        ToolkitTest::TearDown();
    }
    // The ads object is built before the first Pump, so it already exists when initialisation
    // completes and the first loads can begin. After both pumps an interstitial and a rewarded ad
    // are ready to show.
    void StartSdk()
    {
        init = std::make_unique<Runtime::ApplovingInit>();
        init->Initilize();
        ads = std::make_unique<Runtime::ApplovingAds>();
        Pump(0.2); // initialised
        Pump(0.5); // first ads loaded
    }
    // Watches the rewarded ad on screen to the end and closes it.
    void WatchAndClose(double seconds = 6)
    {
        // Pumping zero seconds delivers what is pending without letting ad time pass. Six seconds
        // are enough to earn the reward, while the early-close test passes 1 and earns none. The
        // last Pump(0) delivers the close, so callbacks can be checked as soon as this returns.
        Pump(0);
        Pump(seconds);
        ASSERT_TRUE(Sdk::AdMediation::Instance().PressClose());
        Pump(0);
    }

    std::unique_ptr<Runtime::ApplovingInit> init;
    std::unique_ptr<Runtime::ApplovingAds> ads;
};

TEST_F(ApplovingAdsTest, StartUpAddsEveryAdEventGivesConsentAndShowsTheBanner)
{
    Runtime::AdsSettings adsSettings;
    adsSettings.AgeRestrictedUser = true;
    UseSettings(AllKeys(), adsSettings);
    StartSdk();
    for (const char* name : {"InterstitialShown", "InterstitialHiden", "InterstitialClicked", "RewardedShown",
                             "RewardedHiden", "RewardedClicked"})
        EXPECT_TRUE(Bus().HasEvent(name)) << name;
    for (const char* name : {"InterstitialFailed", "RewardedFailed", "RewardedRewardRecieved"})
        EXPECT_TRUE(Bus().HasEvent2(name)) << name;

    auto& sdk = Sdk::AdMediation::Instance();
    // Consent is checked in two places: the stored preference and the flag handed to the SDK.
    EXPECT_EQ(preferences.GetInt("AcceptedConcent", 0), 1);
    EXPECT_TRUE(sdk.HasUserConsent());
    EXPECT_TRUE(sdk.IsAgeRestrictedUser());
    EXPECT_FALSE(sdk.IsDoNotSell());
    EXPECT_TRUE(sdk.IsInitialized());
    // The test never asks for a banner, so a visible one here was put up by start-up itself.
    const auto* banner = sdk.FindBanner("banner-unit");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->visible);
    EXPECT_EQ(banner->position, Sdk::AdMediation::BannerPosition::BottomCenter);
    EXPECT_EQ(banner->backgroundColor, "#000000FF");
    EXPECT_TRUE(log.ContainsLine("Initialize Inter with ad unit = inter-unit"));
    EXPECT_TRUE(log.ContainsLine("Initialize Rewarded Ad with ad unit = rewarded-unit"));
    EXPECT_TRUE(log.ContainsLine("Initialize Banner with ad unit = banner-unit"));
    EXPECT_TRUE(ads->IsAdAvaliable(AdTypes::Interstitial));
    EXPECT_TRUE(ads->IsAdAvaliable(AdTypes::Rewarded));
    // Availability is false for a banner even while one is on screen; the answer is of use for the
    // two full-screen kinds.
    EXPECT_FALSE(ads->IsAdAvaliable(AdTypes::Banner));
    EXPECT_FALSE(log.Contains("max-sdk"));

    init->HideBanner();
    EXPECT_FALSE(sdk.FindBanner("banner-unit")->visible);
}

TEST_F(ApplovingAdsTest, EmptySdkKeyKeepsTheAdNetworkOff)
{
    // With only the interstitial unit given, the lookup of MAX_SdkKey yields an empty text.
    // Start-up then stops with its message, and the pumps in StartSdk have nothing to initialise
    // or load.
    UseSettings({{"MAX_InterKey", "inter-unit"}});
    StartSdk();
    EXPECT_TRUE(log.ContainsLine("No such key name as = MAX_SdkKey"));
    EXPECT_TRUE(log.ContainsLine("[SDK] Can't connect to AppLovin. Key is empty. Check the initial data."));
    EXPECT_FALSE(Sdk::AdMediation::Instance().IsInitialized());
    EXPECT_FALSE(ads->IsAdAvaliable(AdTypes::Interstitial));
}

TEST_F(ApplovingAdsTest, InterstitialWithNothingLoadedShowsNothing)
{
    // StartSdk is avoided on purpose: without a Pump the SDK is not initialised and no ad has
    // loaded when the request arrives.
    init = std::make_unique<Runtime::ApplovingInit>();
    init->Initilize();
    ads = std::make_unique<Runtime::ApplovingAds>();
    ads->ShowInterstitial("OnLevelComplete");
    EXPECT_TRUE(log.ContainsLine("ShownInter False"));
    EXPECT_FALSE(Sdk::AdMediation::Instance().CurrentOverlay());
}

TEST_F(ApplovingAdsTest, InterstitialShowsAndTheNextOneLoadsAfterTheClose)
{
    StartSdk();
    BusRecorder recorder;
    Bus().RegisterAction("InterstitialShown", recorder.Listener("shown"));
    Bus().RegisterAction("InterstitialHiden", recorder.Listener("hiden"));
    ads->ShowInterstitial("OnLevelComplete");
    EXPECT_TRUE(log.ContainsLine("ShownInter True"));
    // The overlay is up as soon as the call returns; the events about it come with the next Pump.
    ASSERT_TRUE(Sdk::AdMediation::Instance().CurrentOverlay());
    EXPECT_EQ(Sdk::AdMediation::Instance().CurrentOverlay()->placement, "OnLevelComplete");
    Pump(0);
    Sdk::AdMediation::Instance().PressClose();
    Pump(0);
    ASSERT_EQ(recorder.calls.size(), 2u);
    // A result of 0 from rfind with position 0 means "starts with". The rest of the text describes
    // the ad and is left unchecked.
    EXPECT_EQ(recorder.calls[1].rfind("hiden:inter-unit:", 0), 0u);
    // Closing starts the next load but does not finish it, so there is a gap in which no
    // interstitial is ready. Half a second covers the load.
    EXPECT_FALSE(ads->IsInterstitialReady());
    Pump(0.5);
    EXPECT_TRUE(ads->IsInterstitialReady());
}

TEST_F(ApplovingAdsTest, TwoRewardedAdsInARowEachCloseOnlyTheirOwnCallback)
{
    StartSdk();
    int completed1 = 0, closed1 = 0, completed2 = 0, closed2 = 0;
    ads->ShowRewarded(
        "Reward", [&] { ++completed1; }, [&] { ++closed1; });
    EXPECT_EQ(Bus().ListenerCount("RewardedHiden"), 2u); // the reload, and this show's close handler
    WatchAndClose();
    EXPECT_EQ(completed1, 1);
    EXPECT_EQ(closed1, 1);
    // The close handler of this show has removed itself and the reload handler stays. If it
    // remained, the second show's close would run the first callback again and closed1 would reach
    // 2.
    EXPECT_EQ(Bus().ListenerCount("RewardedHiden"), 1u);

    Pump(0.5);
    ASSERT_TRUE(ads->IsRewardedVideoReady());
    ads->ShowRewarded(
        "Reward", [&] { ++completed2; }, [&] { ++closed2; });
    WatchAndClose();
    EXPECT_EQ(completed1, 1);
    EXPECT_EQ(closed1, 1);
    EXPECT_EQ(completed2, 1);
    EXPECT_EQ(closed2, 1);
}

TEST_F(ApplovingAdsTest, RewardedClosedEarlyGrantsNothingButStillCloses)
{
    StartSdk();
    int completed = 0, closed = 0;
    ads->ShowRewarded(
        "Reward", [&] { ++completed; }, [&] { ++closed; });
    // One second is too short to earn the reward, yet the close is still reported, so the game can
    // resume from the closed callback alone.
    WatchAndClose(1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(closed, 1);
}

TEST_F(ApplovingAdsTest, RewardReportedAfterTheCloseReachesNobody)
{
    StartSdk();
    int completed = 0;
    ads->ShowRewarded(
        "Reward", [&] { ++completed; }, nullptr);
    Pump(0);
    auto& sdk = Sdk::AdMediation::Instance();
    // The two SDK events are raised by hand in the unusual order, close before reward. The close
    // ends the show and drops its completed callback, so the reward finds no one to tell. The null
    // closed callback also has to be tolerated here.
    sdk.Rewarded.OnAdHiddenEvent.Raise("rewarded-unit", {});
    sdk.Rewarded.OnAdReceivedRewardEvent.Raise("rewarded-unit", {"coins", 1}, {});
    EXPECT_EQ(completed, 0);
}

TEST_F(ApplovingAdsTest, NoRewardedAdLoadedCallsNeitherCallback)
{
    int calls = 0;
    init = std::make_unique<Runtime::ApplovingInit>();
    init->Initilize();
    ads = std::make_unique<Runtime::ApplovingAds>();
    // The request comes before anything is loaded. The ten seconds after it give start-up and
    // loading ample time, which shows that a refused request is dropped and not kept for later.
    // The one remaining listener is the reload handler.
    ads->ShowRewarded(
        "Reward", [&] { ++calls; }, [&] { ++calls; });
    Pump(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Bus().ListenerCount("RewardedHiden"), 1u);
}

TEST_F(ApplovingAdsTest, FailedDisplayTellsTheGameNothingAndLeavesNoStaleCloseHandler)
{
    StartSdk();
    auto& sdk = Sdk::AdMediation::Instance();
    BusRecorder recorder;
    Bus().RegisterAction("RewardedFailed", recorder.Listener2("failed"));
    int closed1 = 0, closed2 = 0;
    // An interstitial is still on screen, so the rewarded ad cannot be displayed.
    ads->ShowInterstitial("open_ingame_popup");
    // This show fails, so its closed callback must not be left waiting on the bus, where the close
    // of a later ad would run it.
    ads->ShowRewarded("Reward", nullptr, [&] { ++closed1; });
    Pump(0);
    // The failure goes out as a bus event only; neither it nor the closing of the interstitial
    // runs the closed callback.
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].rfind("failed:rewarded-unit:", 0), 0u);
    sdk.PressClose();
    Pump(0);
    EXPECT_EQ(closed1, 0);

    ASSERT_TRUE(ads->IsRewardedVideoReady());
    ads->ShowRewarded("Reward", nullptr, [&] { ++closed2; });
    // Two listeners are the reload handler and the close handler of this show. A leftover from the
    // failed show would make it three.
    EXPECT_EQ(Bus().ListenerCount("RewardedHiden"), 2u);
    WatchAndClose();
    EXPECT_EQ(closed1, 0);
    EXPECT_EQ(closed2, 1);
}
} // namespace

namespace
{
// Takes things down in the opposite order to TearDown: the SDK goes first and the adapters after
// it, so their destruction has to cope with an SDK instance that is no longer the one they
// registered with.
TEST_F(ApplovingAdsTest, OutlivingTheAdSdkIsHarmless)
{
    StartSdk();
    // Makes sure there are handlers to begin with; otherwise the zero counts below would hold
    // without anything having been removed.
    ASSERT_GT(Bus().ListenerCount("InterstitialHiden"), 0u);
    Sdk::AdMediation::ResetForTests();
    init.reset();
    ads.reset();
    // The adapters took their handlers with them and reported nothing.
    for (const char* name : {"InterstitialHiden", "RewardedHiden"})
        EXPECT_EQ(Bus().ListenerCount(name), 0u) << name;
    for (const char* name : {"InterstitialFailed", "RewardedFailed"})
        EXPECT_EQ(Bus().ListenerCount2(name), 0u) << name;
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(engineLog.Count(Engine::LogLevel::Error), 0u);
    // A late notification of the new SDK reaches nobody.
    Sdk::AdMediation::Instance().Interstitial.OnAdHiddenEvent.Raise("inter-unit", Sdk::AdInfo{});
    Pump(0);
    EXPECT_TRUE(Errors().empty());
}
} // namespace
