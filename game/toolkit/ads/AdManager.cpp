/*
 * Sits between level-end events, game requests and the ad objects. With automatic interstitials
 * on, Win and Fail events from the bus go through the same ShowInterstitialAd as direct requests,
 * so both share one request count and one limiter. The objects passed in are held by reference and
 * must outlive the manager; KorrinToolKit destroys it before them.
 */
#include "game/toolkit/ads/AdManager.h"

#include "game/toolkit/ads/AdsLimiter.h"
#include "game/toolkit/core/KorrinGamesLoger.h"
#include "game/toolkit/events/AdEventsNameCreator.h"
#include "game/toolkit/events/EventsObserver.h"
#include "game/toolkit/prompts/SubscriptionsManager.h"

namespace Korrin::KorrinToolKit::Runtime
{
AdManager::AdManager(IInterstial& interstitialSystem, IRewardedAd& rewardedSystem, AdsLimiter& limiter,
                     bool automaticInterOnComleteLevel)
    : _interstitialSystem(interstitialSystem), _rewardedSystem(rewardedSystem), _adsLimiter(limiter),
      _useAutoInter(automaticInterOnComleteLevel)
{
    if (!_useAutoInter)
        return;
    auto& bus = EventsObserver::Instance();
    bus.RegisterAction(AdEventsNameCreator::GetName(GameLoopEnum::Win),
                       EventsObserver::Action::Bind(this, &AdManager::OnWin));
    bus.RegisterAction(AdEventsNameCreator::GetName(GameLoopEnum::Fail),
                       EventsObserver::Action::Bind(this, &AdManager::OnFail));
}

AdManager::~AdManager()
{
    // _useAutoInter does not change after construction, so this takes away exactly what the
    // constructor registered.
    if (!_useAutoInter)
        return;
    auto& bus = EventsObserver::Instance();
    bus.RemoveAction(AdEventsNameCreator::GetName(GameLoopEnum::Win),
                     EventsObserver::Action::Bind(this, &AdManager::OnWin));
    bus.RemoveAction(AdEventsNameCreator::GetName(GameLoopEnum::Fail),
                     EventsObserver::Action::Bind(this, &AdManager::OnFail));
}

void AdManager::ShowInterstitialAd(const std::string& placementId)
{
    // Every request counts, shown or not: the subscription window takes every Nth.
    ++_playedLvl;
    // Tested before the limiter: a due window ends the request without touching the limiter's play
    // time or cooldown.
    if (SubscriptionsManager::CanShowSubscription(_playedLvl))
        return;
    if (!_adsLimiter.CanShowInter())
        return;
    KorrinGamesLoger::DebugLog("Show Interstitial with placement id = " + placementId);
    // The cooldown does not start here but when the ad's hidden event reaches AdsLimiter, so a
    // request that shows nothing leaves it unchanged.
    _interstitialSystem.ShowInterstitial(placementId);
}

void AdManager::ShowRewardedAd(const std::string& placementId, IRewardedAd::Callback rwCompleted,
                               IRewardedAd::Callback rwClosed)
{
    if (!_adsLimiter.CanShowRW())
        return;
    KorrinGamesLoger::DebugLog("Show Rewarded with placement id = " + placementId);
    _rewardedSystem.ShowRewarded(placementId, std::move(rwCompleted), std::move(rwClosed));
}

void AdManager::OnWin(const std::string& /*label*/, const EventValue& /*value*/)
{
    ShowInterstitialAd("OnWinScreen");
}
void AdManager::OnFail(const std::string& /*label*/, const EventValue& /*value*/)
{
    ShowInterstitialAd("OnLoseScreen");
}
} // namespace Korrin::KorrinToolKit::Runtime
