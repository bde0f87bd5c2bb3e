/*
 * Drives the ad mediation singleton through start-up, loading, showing and closing, and compares
 * the notifications it raises with exact expected lists. Time is simulated: requests post work to
 * the main-thread queue, and a test moves that queue's clock with Pump, so latencies are checked
 * without waiting. Start replaces the singleton, hooks the recorder to the interstitial and
 * rewarded callbacks and pumps past the initialization latency. The tests then request, pump and
 * compare, because notifications reach the recorder through the queue and not inside the call that
 * causes them.
 */
#include "sdk/AdMediation.h"

#include "SdkFixture.h"
#include "sdk/MainThreadQueue.h"

using Sdk::AdMediation;
using SdkTesting::SdkTest;

namespace
{
// Everything the SDK reported, in order.
struct Recorder
{
    // One line per notification, as "kind what unit", for example "rw loadFailed 204 r". Error
    // codes and the ad format become part of "what", so comparing one list checks order and
    // payload together.
    std::vector<std::string> calls;

    // The handlers keep a pointer to this recorder, so it must stay at the same address for as
    // long as the callbacks can fire. The kind is copied into each handler because the argument
    // may be a temporary.
    void Watch(AdMediation::FullscreenCallbacks& callbacks, const std::string& kind)
    {
        callbacks.OnAdLoadedEvent.Connect([this, kind](const std::string& u, const Sdk::AdInfo&)
                                          { Add(kind, "loaded", u); });
        callbacks.OnAdLoadFailedEvent.Connect([this, kind](const std::string& u, const Sdk::ErrorInfo& e)
                                              { Add(kind, "loadFailed " + std::to_string(e.code), u); });
        callbacks.OnAdDisplayedEvent.Connect([this, kind](const std::string& u, const Sdk::AdInfo&)
                                             { Add(kind, "displayed", u); });
        callbacks.OnAdDisplayFailedEvent.Connect(
            [this, kind](const std::string& u, const Sdk::ErrorInfo& e, const Sdk::AdInfo&)
            { Add(kind, "displayFailed " + std::to_string(e.code), u); });
        callbacks.OnAdClickedEvent.Connect([this, kind](const std::string& u, const Sdk::AdInfo&)
                                           { Add(kind, "clicked", u); });
        callbacks.OnAdHiddenEvent.Connect([this, kind](const std::string& u, const Sdk::AdInfo&)
                                          { Add(kind, "hidden", u); });
        callbacks.OnAdRevenuePaidEvent.Connect([this, kind](const std::string& u, const Sdk::AdInfo& info)
                                               { Add(kind, "revenue " + info.adFormat, u); });
        callbacks.OnAdReceivedRewardEvent.Connect(
            [this, kind](const std::string& u, const Sdk::Reward&, const Sdk::AdInfo&)
            { Add(kind, "reward", u); });
    }
    void Add(const std::string& kind, const std::string& what, const std::string& unit)
    {
        calls.push_back(kind + " " + what + " " + unit);
    }
};

class AdMediationTest : public SdkTest
{
protected:
    // The returned reference belongs to the instance made by this reset, so a second Start in one
    // test needs the new reference. Recorded calls are not cleared here; tests that start again or
    // look at later events clear them first.
    AdMediation& Start(AdMediation::Config config = {})
    {
        AdMediation::ResetForTests(config);
        auto& sdk = AdMediation::Instance();
        // Connected before initialization so that no early notification is missed.
        recorder.Watch(sdk.Interstitial, "inter");
        recorder.Watch(sdk.Rewarded, "rw");
        sdk.SetSdkKey("key");
        sdk.InitializeSdk();
        // The clock moves on by exactly the configured latency, which leaves the SDK initialized
        // on return when the key is set.
        Pump(config.initializeLatency);
        return sdk;
    }
    Recorder recorder;
};

TEST_F(AdMediationTest, LoadsAfterTheLatencyAndServesRequestsMadeDuringStartUp)
{
    AdMediation::ResetForTests();
    auto& sdk = AdMediation::Instance();
    recorder.Watch(sdk.Interstitial, "inter");
    sdk.SetSdkKey("key");
    sdk.InitializeSdk();
    // Requested before initialization is finished, so the request has to be held back and not
    // lost.
    sdk.LoadInterstitial("i");
    EXPECT_FALSE(sdk.IsInitialized());
    Pump(0.2);
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_FALSE(sdk.IsInterstitialReady("i"));
    // The load latency of 0.5 s counts from the end of initialization: at 0.2 + 0.49 = 0.69 s the
    // ad is still missing, at 0.70 s it is there. Counted from the request it would have been
    // ready at 0.5 s.
    Pump(0.49);
    EXPECT_FALSE(sdk.IsInterstitialReady("i"));
    Pump(0.01);
    EXPECT_TRUE(sdk.IsInterstitialReady("i"));
    // Readiness is kept per format, so the same unit name does not make a rewarded ad ready.
    EXPECT_FALSE(sdk.IsRewardedAdReady("i"));
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"inter loaded i"});
}

TEST_F(AdMediationTest, WithoutAKeyTheSdkNeverStarts)
{
    AdMediation::ResetForTests();
    auto& sdk = AdMediation::Instance();
    sdk.InitializeSdk();
    Pump(5);
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_TRUE(engineLog.Contains(Engine::LogLevel::Warning, "SDK key is empty"));
}

TEST_F(AdMediationTest, FillRateIsSeededAndNoFillIsRetried)
{
    // Returns one character per unit, '1' for filled and '0' for not filled. Each call starts a
    // new SDK with the given seed, so equal seeds must give equal 16-character patterns.
    auto fills = [this](std::uint32_t seed)
    {
        AdMediation::Config config;
        config.fillRate = 0.5;
        config.seed = seed;
        config.retryAfterNoFill = 0;
        auto& sdk = Start(config);
        std::string pattern;
        for (int i = 0; i < 16; ++i)
            sdk.LoadInterstitial("unit" + std::to_string(i));
        Pump(0.5);
        for (int i = 0; i < 16; ++i)
            pattern += sdk.IsInterstitialReady("unit" + std::to_string(i)) ? '1' : '0';
        return pattern;
    };
    const auto first = fills(7);
    EXPECT_EQ(first, fills(7));
    // A rate of 0.5 must produce both outcomes; a pattern of one repeated digit would also pass
    // the equality check above.
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_NE(first.find('0'), std::string::npos);

    AdMediation::Config dry;
    dry.fillRate = 0.0;
    auto& sdk = Start(dry);
    // Drops the interstitial entries left by the two fill runs, which used the same recorder.
    recorder.calls.clear();
    sdk.LoadRewardedAd("r");
    Pump(0.5);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"rw loadFailed 204 r"});
    // Work posted during a pump waits for a later one, so the retry delay and the new load's
    // latency each get their own pump.
    Pump(5);
    Pump(0.5);
    EXPECT_EQ(recorder.calls.size(), 2u); // tried again by itself
}

TEST_F(AdMediationTest, RewardedOverlayGrantsTheRewardOnlyWhenWatchedToTheEnd)
{
    // One second stops short of the reward and five seconds reaches it; closing works in both
    // cases.
    for (const double watched : {1.0, 5.0})
    {
        auto& sdk = Start();
        sdk.LoadRewardedAd("r");
        Pump(0.5);
        recorder.calls.clear();
        sdk.ShowRewardedAd("r", "Reward");
        // The overlay exists as soon as the show call returns, before any pump, while its
        // notifications are still queued.
        ASSERT_TRUE(sdk.CurrentOverlay());
        EXPECT_TRUE(sdk.CurrentOverlay()->rewarded);
        Pump(watched);
        sdk.PressAd();
        EXPECT_TRUE(sdk.PressClose());
        // Closing queues its notifications too; a pump of zero seconds delivers them without
        // moving the clock.
        Pump(0);
        EXPECT_FALSE(sdk.CurrentOverlay());
        std::vector<std::string> expected = {"rw displayed r", "rw revenue REWARDED r", "rw clicked r"};
        // The reward comes between the click and the hidden notification, so a game can still
        // grant it before it reacts to the closing.
        if (watched >= 5.0)
            expected.push_back("rw reward r");
        expected.push_back("rw hidden r");
        EXPECT_EQ(recorder.calls, expected) << watched;
        EXPECT_FALSE(sdk.IsRewardedAdReady("r")); // shown ads are used up
    }
}

TEST_F(AdMediationTest, HeadlessOverlayClosesItself)
{
    AdMediation::Config config;
    config.headless = true;
    config.headlessDisplay = 6;
    auto& sdk = Start(config);
    sdk.LoadRewardedAd("r");
    Pump(0.5);
    sdk.ShowRewardedAd("r");
    Pump(5.9);
    EXPECT_TRUE(sdk.CurrentOverlay());
    // 5.9 + 0.1 reaches the configured 6 seconds and closes the overlay; the extra zero pump
    // delivers what the closing posted.
    Pump(0.1);
    Pump(0);
    EXPECT_FALSE(sdk.CurrentOverlay());
    // Stops the test here when there are fewer than two entries, because size() - 2 is unsigned
    // and would wrap around to a huge index.
    ASSERT_GE(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[recorder.calls.size() - 2], "rw reward r");
    EXPECT_EQ(recorder.calls.back(), "rw hidden r");
}

TEST_F(AdMediationTest, DisplayFailsWhenNotReadyOrAnotherAdIsShowing)
{
    auto& sdk = Start();
    sdk.ShowInterstitial("i");
    Pump(0);
    // Showing a unit that was not loaded fails with -24, while a show during another ad fails with
    // -23 further down.
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"inter displayFailed -24 i"});
    sdk.LoadInterstitial("i");
    sdk.LoadRewardedAd("r");
    Pump(0.5);
    recorder.calls.clear();
    sdk.ShowInterstitial("i");
    sdk.ShowRewardedAd("r");
    Pump(0);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"inter displayed i", "inter revenue INTER i",
                                                        "rw displayFailed -23 r"}));
    // The refused show does not use up the loaded ad, so it can be shown later.
    EXPECT_TRUE(sdk.IsRewardedAdReady("r"));
}

TEST_F(AdMediationTest, EmptyAdUnitLoadsNothing)
{
    auto& sdk = Start();
    sdk.LoadInterstitial("");
    Pump(1);
    // The trailing space is intended: Add puts a space before the unit, and the unit is empty
    // here.
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"inter loadFailed -5 "});
}

TEST_F(AdMediationTest, BannerSitsWhereItWasPutAndPaysWhenShown)
{
    auto& sdk = Start();
    int revenue = 0;
    sdk.Banners.OnAdRevenuePaidEvent.Connect([&](const std::string&, const Sdk::AdInfo&) { ++revenue; });
    sdk.CreateBanner("b", AdMediation::BannerPosition::BottomCenter);
    sdk.SetBannerBackgroundColor("b", "#000000FF");
    sdk.ShowBanner("b");
    // The second show of a visible banner must not pay again, so the revenue count stays at 1.
    sdk.ShowBanner("b");
    Pump(0);
    const auto* banner = sdk.FindBanner("b");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->visible);
    EXPECT_EQ(banner->backgroundColor, "#000000FF");
    EXPECT_EQ(revenue, 1);
    sdk.HideBanner("b");
    EXPECT_FALSE(sdk.FindBanner("b")->visible);
    EXPECT_EQ(sdk.FindBanner("none"), nullptr);
}

TEST_F(AdMediationTest, NotificationsOfAReplacedSdkNeverArrive)
{
    auto& old = Start();
    int loads = 0;
    old.Interstitial.OnAdLoadedEvent.Connect([&](const std::string&, const Sdk::AdInfo&) { ++loads; });
    old.LoadInterstitial("i");
    // The load is still pending at this point. One second is longer than its 0.5 s latency, so a
    // task that outlived its SDK would raise the count. The old reference is not used after the
    // reset.
    AdMediation::ResetForTests();
    Pump(1);
    EXPECT_EQ(loads, 0);
}
} // namespace
