#pragma once

#include "game/toolkit/events/EventValue.h"
#include "game/toolkit/prompts/ISubscription.h"
#include "game/toolkit/settings/SubscriptionSettings.h"

#include <string>

namespace Korrin::KorrinToolKit::Runtime
{
// Keeps the cadence of the subscription window: once at start-up, then every
// few level ends (wins and failures alike). Interstitial pacing asks it too,
// so no interstitial comes when the window is due.
class SubscriptionsManager
{
public:
    SubscriptionsManager(ISubscription& implementation, const SubscriptionSettings& settings);
    ~SubscriptionsManager();
    SubscriptionsManager(const SubscriptionsManager&) = delete;
    SubscriptionsManager& operator=(const SubscriptionsManager&) = delete;

    // True when `level` is a multiple of the interval; with an interval of 0
    // only level 0 matches.
    static bool CanShowSubscription(int level);
    static int SubscriptionEvery() { return _SubscriptionEvery; }
    static void SetSubscriptionEvery(int every) { _SubscriptionEvery = every; }

    void FirstSubscription(ISubscription::Callback onSubscriptionClosed);
    void ShowSubscription();
    // Bus handler of "Win" and "Fail".
    void AutoSubscription(const std::string& label, const EventValue& value);

    ISubscription& subscriptionImpl() const { return _subscriptionImpl; }
    int curLevel() const { return _curLevel; }

private:
    static inline int _SubscriptionEvery = 5;
    int _curLevel = 0;
    ISubscription& _subscriptionImpl;
};
} // namespace Korrin::KorrinToolKit::Runtime
