#pragma once

#include "game/toolkit/ads/IBannerAd.h"
#include "game/toolkit/ads/IInterstial.h"
#include "game/toolkit/ads/IRewardedAd.h"
#include "game/toolkit/events/EventsObserver.h"

namespace Korrin::KorrinToolKit::Runtime
{
// Stands in for the ad network when advertising is switched off: every show
// "happens" at once, rewarded ones grant their reward, and the shown / hidden
// events are raised so pacing still sees them.
class DummyAdsImplementation : public IRewardedAd, public IInterstial, public IBannerAd
{
public:
    DummyAdsImplementation();
    ~DummyAdsImplementation() override;
    DummyAdsImplementation(const DummyAdsImplementation&) = delete;
    DummyAdsImplementation& operator=(const DummyAdsImplementation&) = delete;

    void ShowInterstitial(const std::string& placementID) override;
    void ShowRewarded(const std::string& placementId, Callback rwCompleted, Callback rwClosed) override;
    void ShowBanner() override;
    void HideBanner() override;

private:
    EventsObserver::RaiseCallback _OnInterShown;
    EventsObserver::RaiseCallback _OnInterHiden;
    EventsObserver::RaiseCallback _OnRWShown;
    EventsObserver::RaiseCallback _OnRWHiden;
};
} // namespace Korrin::KorrinToolKit::Runtime
