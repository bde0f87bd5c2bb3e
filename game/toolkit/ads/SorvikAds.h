#pragma once

#include "game/toolkit/ads/IAdAvaliability.h"
#include "game/toolkit/ads/IInterstial.h"
#include "game/toolkit/ads/IRewardedAd.h"
#include "game/toolkit/events/EventsObserver.h"

namespace Korrin::KorrinToolKit::Runtime
{
// Stub adapter of a second ad network the game does not use: it owns the same
// four events as the dummy adapter, has no ads and shows nothing.
class SorvikAds : public IInterstial, public IRewardedAd, public IAdAvaliability
{
public:
    SorvikAds();
    ~SorvikAds() override;
    SorvikAds(const SorvikAds&) = delete;
    SorvikAds& operator=(const SorvikAds&) = delete;

    void ShowInterstitial(const std::string& /*placementID*/) override {}
    void ShowRewarded(const std::string& /*placementId*/, Callback /*rwCompleted*/,
                      Callback /*rwClosed*/) override
    {
    }
    bool IsAdAvaliable(AdTypes /*type*/) const override { return false; }

private:
    EventsObserver::RaiseCallback _OnInterShown;
    EventsObserver::RaiseCallback _OnInterHiden;
    EventsObserver::RaiseCallback _OnRWShown;
    EventsObserver::RaiseCallback _OnRWHiden;
};
} // namespace Korrin::KorrinToolKit::Runtime
