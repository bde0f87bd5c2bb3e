#pragma once

#include "game/toolkit/ads/AdManager.h"
#include "game/toolkit/ads/AdsLimiter.h"
#include "game/toolkit/ads/ISDKInit.h"
#include "game/toolkit/analytics/AnalytycsManager.h"
#include "game/toolkit/prompts/IRateUs.h"
#include "game/toolkit/prompts/ISubscription.h"
#include "game/toolkit/prompts/RateUsManager.h"
#include "game/toolkit/prompts/SubscriptionsManager.h"
#include "game/toolkit/remoteconfig/RemoteConfigsHandler.h"

#include <functional>
#include <memory>
#include <vector>

namespace Korrin::KorrinToolKit::Runtime
{
// The monetisation and analytics toolkit's root: one process-wide object that
// starts the SDKs and builds the ad manager, the analytics manager and the two
// prompts in an order that makes every bus event exist before its listeners.
// The game reaches it through Instance() and only after wasInitialized().
class KorrinToolKit
{
public:
    // The first read creates the root.
    static KorrinToolKit& Instance();
    // Refused (and reported) while a root exists.
    static void SetInstance(std::unique_ptr<KorrinToolKit> toolkit);
    // Tears the root down with everything it built (tests).
    static void ResetForTests();

    KorrinToolKit() = default;
    ~KorrinToolKit();
    KorrinToolKit(const KorrinToolKit&) = delete;
    KorrinToolKit& operator=(const KorrinToolKit&) = delete;

    // Once per process; onFirstSubscriptionClosed may be empty.
    void Initilize(std::function<void()> onFirstSubscriptionClosed = nullptr);

    bool wasInitialized() const { return _wasInitialized; }
    // Null until initialised.
    AdManager* adManager() const { return _adManager.get(); }
    AnalytycsManager* analyticsManager() const { return _analyticsManager.get(); }
    SubscriptionsManager* subscriptionManager() const { return _subscriptionManager.get(); }
    RateUsManager* rateUsManager() const { return _rateUsManager.get(); }

private:
    bool _wasInitialized = false;
    // Declared in building order, so teardown runs in reverse and every
    // listener leaves the bus before the event's owner removes it.
    std::unique_ptr<ISubscription> _subscriptionImpl;
    std::vector<std::unique_ptr<ISDKInit>> _sdkInits;
    std::unique_ptr<RemoteConfigsHandler> _remoteConfigHandler;
    std::unique_ptr<IInterstial> _interstitialImpl;
    IRewardedAd* _rewardedImpl = nullptr;
    std::unique_ptr<IAnalytics> _analyticsImpl;
    IDesignEvent* _designEventsImpl = nullptr;
    std::unique_ptr<IRateUs> _rateUsImpl;
    std::unique_ptr<AdsLimiter> _adsLimiter;
    std::unique_ptr<AdManager> _adManager;
    std::unique_ptr<AnalytycsManager> _analyticsManager;
    std::unique_ptr<RateUsManager> _rateUsManager;
    std::unique_ptr<SubscriptionsManager> _subscriptionManager;
    std::unique_ptr<IRewardedAd> _fallbackRewarded;
    std::unique_ptr<IDesignEvent> _fallbackDesignEvents;
};
} // namespace Korrin::KorrinToolKit::Runtime
