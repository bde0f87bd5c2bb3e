/*
 * Connects the ad SDK to the event bus and starts it. Initilize first attaches the forwarders,
 * then sets the privacy flags, reads the keys and starts the SDK, so notifications raised during
 * start-up already find their handlers. Each connection adds an undo function to _detach, and the
 * destructor runs them. The unit ids read from the settings are shared state: the loads,
 * OnSdkInitialized and the banner methods all work with them.
 */
#include "game/toolkit/ads/ApplovingInit.h"

#include "engine/core/Log.h"
#include "game/toolkit/core/KorrinGamesLoger.h"
#include "game/toolkit/core/ToolkitPreferences.h"
#include "game/toolkit/events/AdEventsNameCreator.h"
#include "game/toolkit/settings/SDKSettings.h"
#include "sdk/AdMediation.h"

namespace Korrin::KorrinToolKit::Runtime
{
namespace
{
std::string Name(AdTypes type, AdActionsEnum action)
{
    return AdEventsNameCreator::GetName(type, action);
}

// Attaches a raising callback to an SDK notification of (ad unit, ad info).
template <typename Signal> std::function<void()> Forward(Signal& signal, EventsObserver::RaiseCallback raise)
{
    // An unset raise callback yields a do-nothing undo function, not an empty one: the destructor
    // calls each entry without a test, and calling an empty std::function throws.
    if (!raise)
        return [] {};
    const auto id = signal.Connect([raise](const std::string& unit, const Sdk::AdInfo& info)
                                   { raise(unit, EventValue(info)); });
    // The signal is captured by reference, so the undo function may run only while the SDK that
    // owns the signal exists.
    return [&signal, id] { signal.Disconnect(id); };
}

// The same for (ad unit, error, ad info).
template <typename Signal>
std::function<void()> ForwardFailure(Signal& signal, EventsObserver::RaiseCallback2 raise)
{
    if (!raise)
        return [] {};
    const auto id =
        signal.Connect([raise](const std::string& unit, const Sdk::ErrorInfo& error, const Sdk::AdInfo& info)
                       { raise(unit, EventValue(error), EventValue(info)); });
    return [&signal, id] { signal.Disconnect(id); };
}
} // namespace

// The undo functions refer to signals inside the SDK, so they are skipped once the SDK is gone;
// running them then would touch freed memory. The weak pointer is also empty when Initilize never
// ran, and then there is nothing to undo.
ApplovingInit::~ApplovingInit()
{
    if (!_sdk.lock())
        return;
    for (auto& detach : _detach)
        detach();
}

void ApplovingInit::Initilize()
{
    AddEvents();
    AfterConsentCallback();
}

void ApplovingInit::AddEvents()
{
    auto& bus = EventsObserver::Instance();
    auto& sdk = Sdk::AdMediation::Instance();
    _sdk = sdk.weak_from_this();
    auto& inter = sdk.Interstitial;
    auto& rewarded = sdk.Rewarded;
    _detach.push_back(
        Forward(inter.OnAdDisplayedEvent, bus.AddEvent(Name(AdTypes::Interstitial, AdActionsEnum::Shown))));
    _detach.push_back(
        Forward(inter.OnAdHiddenEvent, bus.AddEvent(Name(AdTypes::Interstitial, AdActionsEnum::Hiden))));
    _detach.push_back(ForwardFailure(inter.OnAdDisplayFailedEvent,
                                     bus.AddEvent2(Name(AdTypes::Interstitial, AdActionsEnum::Failed))));
    _detach.push_back(
        Forward(inter.OnAdClickedEvent, bus.AddEvent(Name(AdTypes::Interstitial, AdActionsEnum::Clicked))));
    _detach.push_back(
        Forward(rewarded.OnAdDisplayedEvent, bus.AddEvent(Name(AdTypes::Rewarded, AdActionsEnum::Shown))));
    _detach.push_back(
        Forward(rewarded.OnAdHiddenEvent, bus.AddEvent(Name(AdTypes::Rewarded, AdActionsEnum::Hiden))));
    _detach.push_back(ForwardFailure(rewarded.OnAdDisplayFailedEvent,
                                     bus.AddEvent2(Name(AdTypes::Rewarded, AdActionsEnum::Failed))));
    // Kept in a member, not copied into the handler as Forward does. The handler tests it on each
    // reward, so a change to the public member takes effect at the next one. Because the handler
    // captures this, it has to be disconnected before the object goes.
    OnRecievedRewardObserverCallBack = bus.AddEvent2(Name(AdTypes::Rewarded, AdActionsEnum::RewardRecieved));
    const auto rewardId = rewarded.OnAdReceivedRewardEvent.Connect(
        [this](const std::string& unit, const Sdk::Reward& reward, const Sdk::AdInfo& info)
        {
            // OnAdRecievedReward: the reward's label and amount travel as one record.
            if (OnRecievedRewardObserverCallBack)
                OnRecievedRewardObserverCallBack(unit, EventValue(reward), EventValue(info));
        });
    _detach.push_back([&rewarded, rewardId] { rewarded.OnAdReceivedRewardEvent.Disconnect(rewardId); });
    _detach.push_back(
        Forward(rewarded.OnAdClickedEvent, bus.AddEvent(Name(AdTypes::Rewarded, AdActionsEnum::Clicked))));
}

void ApplovingInit::AfterConsentCallback()
{
    auto& sdk = Sdk::AdMediation::Instance();
    const auto& settings = SDKSettings::Instance();
    const auto& ads = settings.adsSettings();
    // Consent is recorded as 1 in the preferences and passed on together with the other privacy
    // flags before InitializeSdk, so the SDK has them when it starts.
    ToolkitPreferences::Current().SetInt(_consentKey, 1);
    sdk.SetHasUserConsent(true);
    sdk.SetIsAgeRestrictedUser(ads.AgeRestrictedUser);
    sdk.SetDoNotSell(ads.DoNotSell);
    // Connected before InitializeSdk, so the notification is not missed even if it is raised
    // inside that call.
    const auto initializedId = sdk.OnSdkInitializedEvent.Connect([this] { OnSdkInitialized(); });
    _detach.push_back([&sdk, initializedId] { sdk.OnSdkInitializedEvent.Disconnect(initializedId); });

    const auto sdkKey = settings.GetKey("MAX_SdkKey");
    // The unit ids must be stored before InitializeSdk, because OnSdkInitialized reads them.
    _rewardedUnit = settings.GetKey("MAX_RewardedKey");
    _interstitialUnit = settings.GetKey("MAX_InterKey");
    _bannerUnit = settings.GetKey("MAX_BannerKey");
    // With an empty SDK key nothing is started or loaded. The handlers attached so far stay
    // connected until destruction.
    if (sdkKey.empty())
    {
        KorrinGamesLoger::DebugError(
            "[SDK] Can't connect to AppLovin. Key is empty. Check the initial data.");
        return;
    }
    sdk.SetSdkKey(sdkKey);
    sdk.InitializeSdk();
    sdk.LoadRewardedAd(_rewardedUnit);
    sdk.LoadInterstitial(_interstitialUnit);
    sdk.CreateBanner(_bannerUnit, Sdk::AdMediation::BannerPosition::BottomCenter);
}

// Runs from the SDK's own notification. The banner is created before it is coloured and shown,
// since both calls refer to it by its unit id.
void ApplovingInit::OnSdkInitialized()
{
    auto& sdk = Sdk::AdMediation::Instance();
    Engine::Log::Info("[AppLovin] ad SDK initialized");
    KorrinGamesLoger::DebugLog("Initialize Inter with ad unit = " + _interstitialUnit);
    sdk.LoadInterstitial(_interstitialUnit);
    KorrinGamesLoger::DebugLog("Initialize Rewarded Ad with ad unit = " + _rewardedUnit);
    sdk.LoadRewardedAd(_rewardedUnit);
    KorrinGamesLoger::DebugLog("Initialize Banner with ad unit = " + _bannerUnit);
    sdk.CreateBanner(_bannerUnit, Sdk::AdMediation::BannerPosition::BottomCenter);
    sdk.SetBannerBackgroundColor(_bannerUnit, "#000000FF");
    sdk.ShowBanner(_bannerUnit);
}

void ApplovingInit::ShowBanner()
{
    Sdk::AdMediation::Instance().ShowBanner(_bannerUnit);
}
void ApplovingInit::HideBanner()
{
    Sdk::AdMediation::Instance().HideBanner(_bannerUnit);
}
} // namespace Korrin::KorrinToolKit::Runtime
