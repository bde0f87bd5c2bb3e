#pragma once

#include "sdk/AdInfo.h"
#include "sdk/ErrorInfo.h"
#include "sdk/Reward.h"
#include "sdk/Signal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace Sdk
{
// Local stand-in for the ad-mediation SDK. It loads ads after a simulated
// latency with a seeded fill rate, shows interstitials and rewarded ads as a
// full-screen overlay with a close control, grants rewards, keeps one banner
// per ad unit and reports every outcome through its notifications, always on
// the main thread via MainThreadQueue.
class AdMediation : public std::enable_shared_from_this<AdMediation>
{
public:
    struct Config
    {
        double initializeLatency = 0.2; // seconds until the SDK reports itself ready
        double loadLatency = 0.5;       // seconds from a load request to loaded / failed
        double fillRate = 1.0;          // chance that a load finds an ad
        std::uint32_t seed = 1;
        double retryAfterNoFill = 5.0; // seconds; 0 leaves an unfilled unit empty
        double rewardAfter = 5.0;      // watching this long earns the reward
        bool headless = false;         // no person to press close: the ad closes itself
        double headlessDisplay = 6.0;  // how long a headless overlay stays
        double revenuePerImpression = 0.002;
        std::string networkName = "Longshot House Ads";
    };

    enum class BannerPosition
    {
        TopCenter,
        BottomCenter,
    };

    struct Banner
    {
        BannerPosition position = BannerPosition::BottomCenter;
        std::string backgroundColor = "#00000000";
        bool visible = false;
    };

    // The ad on screen; the program draws it over everything and routes the
    // close control to PressClose.
    struct Overlay
    {
        std::string adUnitIdentifier;
        std::string placement;
        bool rewarded = false;
        double shownAt = 0.0;
        bool rewardGranted = false;
    };

    // Notifications of one ad format.
    struct FullscreenCallbacks
    {
        Signal<const std::string&, const AdInfo&> OnAdLoadedEvent;
        Signal<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
        Signal<const std::string&, const AdInfo&> OnAdDisplayedEvent;
        Signal<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
        Signal<const std::string&, const AdInfo&> OnAdClickedEvent;
        Signal<const std::string&, const AdInfo&> OnAdHiddenEvent;
        Signal<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
        Signal<const std::string&, const Reward&, const AdInfo&> OnAdReceivedRewardEvent;
    };
    struct BannerCallbacks
    {
        Signal<const std::string&, const AdInfo&> OnAdLoadedEvent;
        Signal<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
    };

    static AdMediation& Instance();
    // A fresh SDK with the given configuration (tests and the headless runner).
    static void ResetForTests(Config config);
    static void ResetForTests() { ResetForTests(Config{}); }
    // The program's choice before anything uses the SDK (e.g. headless runs).
    static void Configure(Config config) { ResetForTests(std::move(config)); }

    // Privacy settings, passed before initialising.
    void SetHasUserConsent(bool consent) { _hasUserConsent = consent; }
    void SetIsAgeRestrictedUser(bool restricted) { _ageRestricted = restricted; }
    void SetDoNotSell(bool doNotSell) { _doNotSell = doNotSell; }
    bool HasUserConsent() const { return _hasUserConsent; }
    bool IsAgeRestrictedUser() const { return _ageRestricted; }
    bool IsDoNotSell() const { return _doNotSell; }

    void SetSdkKey(std::string key) { _sdkKey = std::move(key); }
    void InitializeSdk();
    bool IsInitialized() const { return _initialized; }
    Signal<> OnSdkInitializedEvent;

    void LoadInterstitial(const std::string& adUnitId) { Load(adUnitId, false); }
    void LoadRewardedAd(const std::string& adUnitId) { Load(adUnitId, true); }
    bool IsInterstitialReady(const std::string& adUnitId) const { return IsReady(adUnitId, false); }
    bool IsRewardedAdReady(const std::string& adUnitId) const { return IsReady(adUnitId, true); }
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {})
    {
        Show(adUnitId, placement, false);
    }
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {})
    {
        Show(adUnitId, placement, true);
    }

    // The overlay's close control. A rewarded ad closed before the reward
    // time grants nothing; returns false when no ad is on screen.
    bool PressClose();
    // The player tapped the ad.
    bool PressAd();
    const std::optional<Overlay>& CurrentOverlay() const { return _overlay; }

    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void SetBannerBackgroundColor(const std::string& adUnitId, const std::string& color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    const Banner* FindBanner(const std::string& adUnitId) const;
    bool AnyBannerVisible() const;

    FullscreenCallbacks Interstitial;
    FullscreenCallbacks Rewarded;
    BannerCallbacks Banners;
    BannerCallbacks MRec;

    const Config& GetConfig() const { return _config; }

private:
    explicit AdMediation(Config config);
    friend struct AdMediationFactory;

    // Runs on the main thread later, and not at all once this SDK was replaced.
    void Post(std::function<void()> task, double delay);

    enum class UnitState
    {
        Empty,
        Loading,
        Ready,
        Showing,
    };
    struct Unit
    {
        bool rewarded = false;
        UnitState state = UnitState::Empty;
        std::uint64_t generation = 0;
    };

    void Load(const std::string& adUnitId, bool rewarded);
    void StartLoad(const std::string& adUnitId, bool rewarded);
    bool IsReady(const std::string& adUnitId, bool rewarded) const;
    void Show(const std::string& adUnitId, const std::string& placement, bool rewarded);
    void Close(bool pressedByPlayer);
    AdInfo MakeInfo(const std::string& adUnitId, bool rewarded, const std::string& placement) const;
    FullscreenCallbacks& CallbacksOf(bool rewarded) { return rewarded ? Rewarded : Interstitial; }

    Config _config;
    std::mt19937 _random;
    std::string _sdkKey;
    bool _hasUserConsent = false;
    bool _ageRestricted = false;
    bool _doNotSell = false;
    bool _initializing = false;
    bool _initialized = false;
    std::map<std::string, Unit> _units;
    std::map<std::string, bool> _loadsBeforeInit; // unit -> rewarded
    std::map<std::string, Banner> _banners;
    std::optional<Overlay> _overlay;
    std::uint64_t _overlayGeneration = 0;
};
} // namespace Sdk
