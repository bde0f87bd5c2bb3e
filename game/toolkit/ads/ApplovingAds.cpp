/*
 * Shows interstitial and rewarded ads through the ad mediation SDK and asks for a fresh ad
 * whenever the bus reports one failed or hidden. ShowRewarded stores the caller's callbacks;
 * OnAdReward, connected straight to the SDK, runs the reward one, and OnAdClose, on the bus, runs
 * the close one and clears the request. One rewarded request is tracked at a time, so its
 * callbacks, connection and close handler are shared state that must change together.
 */
#include "game/toolkit/ads/ApplovingAds.h"

#include "game/toolkit/core/KorrinGamesLoger.h"
#include "game/toolkit/events/AdEventsNameCreator.h"
#include "game/toolkit/events/EventsObserver.h"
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
} // namespace

ApplovingAds::ApplovingAds()
    : _interstitialKey(SDKSettings::Instance().GetKey("MAX_InterKey")),
      _rewardedKey(SDKSettings::Instance().GetKey("MAX_RewardedKey"))
{
    // These four handlers stay for the object's whole life, unlike OnAdClose, which comes and goes
    // with each rewarded request.
    auto& bus = EventsObserver::Instance();
    bus.RegisterAction(Name(AdTypes::Interstitial, AdActionsEnum::Failed),
                       EventsObserver::Action2::Bind(this, &ApplovingAds::LoadInterstitialAfterFailure));
    bus.RegisterAction(Name(AdTypes::Interstitial, AdActionsEnum::Hiden),
                       EventsObserver::Action::Bind(this, &ApplovingAds::LoadInterstitial));
    bus.RegisterAction(Name(AdTypes::Rewarded, AdActionsEnum::Failed),
                       EventsObserver::Action2::Bind(this, &ApplovingAds::LoadRewardedAfterFailure));
    bus.RegisterAction(Name(AdTypes::Rewarded, AdActionsEnum::Hiden),
                       EventsObserver::Action::Bind(this, &ApplovingAds::LoadRewarded));
}

ApplovingAds::~ApplovingAds()
{
    auto& bus = EventsObserver::Instance();
    bus.RemoveAction(Name(AdTypes::Interstitial, AdActionsEnum::Failed),
                     EventsObserver::Action2::Bind(this, &ApplovingAds::LoadInterstitialAfterFailure));
    bus.RemoveAction(Name(AdTypes::Interstitial, AdActionsEnum::Hiden),
                     EventsObserver::Action::Bind(this, &ApplovingAds::LoadInterstitial));
    bus.RemoveAction(Name(AdTypes::Rewarded, AdActionsEnum::Failed),
                     EventsObserver::Action2::Bind(this, &ApplovingAds::LoadRewardedAfterFailure));
    bus.RemoveAction(Name(AdTypes::Rewarded, AdActionsEnum::Hiden),
                     EventsObserver::Action::Bind(this, &ApplovingAds::LoadRewarded));
    // OnAdClose is on the bus only while a rewarded request is open, hence the flag.
    if (_closeHandlerRegistered)
        bus.RemoveAction(Name(AdTypes::Rewarded, AdActionsEnum::Hiden),
                         EventsObserver::Action::Bind(this, &ApplovingAds::OnAdClose));
    // The connected lambda holds this, so the connection must not outlive the object.
    Sdk::AdMediation::Instance().Rewarded.OnAdReceivedRewardEvent.Disconnect(_rewardConnection);
}

bool ApplovingAds::IsRewardedVideoReady() const
{
    auto& sdk = Sdk::AdMediation::Instance();
    // The initialisation test comes first, so the SDK is not asked about a unit before it has
    // started.
    return sdk.IsInitialized() && sdk.IsRewardedAdReady(_rewardedKey);
}

bool ApplovingAds::IsInterstitialReady() const
{
    auto& sdk = Sdk::AdMediation::Instance();
    return sdk.IsInitialized() && sdk.IsInterstitialReady(_interstitialKey);
}

bool ApplovingAds::IsBannerReady() const
{
    return Sdk::AdMediation::Instance().IsInitialized();
}

bool ApplovingAds::IsAdAvaliable(AdTypes type) const
{
    switch (type)
    {
    case AdTypes::Rewarded:
        return IsRewardedVideoReady();
    case AdTypes::Interstitial:
        return IsInterstitialReady();
    // A type without a case here counts as unavailable, even when IsBannerReady is true.
    default:
        return false;
    }
}

void ApplovingAds::ShowInterstitial(const std::string& placementID)
{
    const bool ready = IsInterstitialReady();
    KorrinGamesLoger::DebugLog(std::string("ShownInter ") + (ready ? "True" : "False"));
    // A request made while the ad is not ready is dropped, not queued.
    if (ready)
        Sdk::AdMediation::Instance().ShowInterstitial(_interstitialKey, placementID);
}

void ApplovingAds::ShowRewarded(const std::string& placementId, Callback rwCompleted, Callback rwClosed)
{
    // With no ad ready neither callback is kept or run, so a caller must not wait for rwClosed to
    // continue.
    if (!IsRewardedVideoReady())
        return;
    auto& sdk = Sdk::AdMediation::Instance();
    auto& bus = EventsObserver::Instance();
    sdk.ShowRewardedAd(_rewardedKey, placementId);
    // A show that never closed (its display failed) leaves its close handler
    // behind; take it away so one close never answers two requests.
    if (_closeHandlerRegistered)
        bus.RemoveAction(Name(AdTypes::Rewarded, AdActionsEnum::Hiden),
                         EventsObserver::Action::Bind(this, &ApplovingAds::OnAdClose));
    // This replaces the callbacks of a request that never closed; those no longer run.
    _rwRewarded = std::move(rwCompleted);
    _rwClosed = std::move(rwClosed);
    // Disconnecting the earlier connection leaves one reward handler, so a reward calls OnAdReward
    // once.
    sdk.Rewarded.OnAdReceivedRewardEvent.Disconnect(_rewardConnection);
    _rewardConnection = sdk.Rewarded.OnAdReceivedRewardEvent.Connect(
        [this](const std::string& unit, const Sdk::Reward& reward, const Sdk::AdInfo& info)
        { OnAdReward(unit, reward, info); });
    // LoadRewarded stays registered on the same event, so a close both reloads the unit and ends
    // the request.
    bus.RegisterAction(Name(AdTypes::Rewarded, AdActionsEnum::Hiden),
                       EventsObserver::Action::Bind(this, &ApplovingAds::OnAdClose));
    _closeHandlerRegistered = true;
}

void ApplovingAds::OnAdReward(const std::string& /*adUnitId*/, const Sdk::Reward& /*reward*/,
                              const Sdk::AdInfo& /*info*/)
{
    if (!_rwRewarded)
        return;
    // Taken out and cleared before the call, so a repeated reward event pays once and a callback
    // that starts another request keeps the callbacks that request stores.
    auto completed = std::move(_rwRewarded);
    _rwRewarded = nullptr;
    completed();
}

void ApplovingAds::OnAdClose(const std::string& /*label*/, const EventValue& /*value*/)
{
    auto closed = std::move(_rwClosed);
    _rwClosed = nullptr;
    // A reward that comes after the close reaches nobody.
    _rwRewarded = nullptr;
    EventsObserver::Instance().RemoveAction(Name(AdTypes::Rewarded, AdActionsEnum::Hiden),
                                            EventsObserver::Action::Bind(this, &ApplovingAds::OnAdClose));
    _closeHandlerRegistered = false;
    auto& sdk = Sdk::AdMediation::Instance();
    sdk.Rewarded.OnAdReceivedRewardEvent.Disconnect(_rewardConnection);
    _rewardConnection = 0;
    // Runs last, with the request fully cleared, because the callback may call ShowRewarded again.
    // Run earlier, the cleanup above would remove the new request's handler and callbacks.
    if (closed)
        closed();
}

void ApplovingAds::LoadInterstitial(const std::string& /*label*/, const EventValue& /*value*/)
{
    Sdk::AdMediation::Instance().LoadInterstitial(_interstitialKey);
}

// Separate from LoadInterstitial because a Failed event delivers two values, an error and an info,
// where a hidden event delivers one.
void ApplovingAds::LoadInterstitialAfterFailure(const std::string& /*label*/, const EventValue& /*error*/,
                                                const EventValue& /*info*/)
{
    Sdk::AdMediation::Instance().LoadInterstitial(_interstitialKey);
}

void ApplovingAds::LoadRewarded(const std::string& /*label*/, const EventValue& /*value*/)
{
    Sdk::AdMediation::Instance().LoadRewardedAd(_rewardedKey);
}

void ApplovingAds::LoadRewardedAfterFailure(const std::string& /*label*/, const EventValue& /*error*/,
                                            const EventValue& /*info*/)
{
    Sdk::AdMediation::Instance().LoadRewardedAd(_rewardedKey);
}
} // namespace Korrin::KorrinToolKit::Runtime
