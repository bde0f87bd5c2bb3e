#pragma once

#include "game/toolkit/ads/IInterstial.h"
#include "game/toolkit/ads/IRewardedAd.h"
#include "game/toolkit/events/EventValue.h"

#include <string>

namespace Korrin::KorrinToolKit::Runtime
{
class AdsLimiter;

// The game's one way to show an advertisement. Interstitial requests are
// counted, skipped when the subscription window is due, paced by the limiter
// and then handed to the ad network; rewarded requests always go through.
// Optionally shows an interstitial by itself at every level end.
class AdManager
{
public:
    AdManager(IInterstial& interstitialSystem, IRewardedAd& rewardedSystem, AdsLimiter& limiter,
              bool automaticInterOnComleteLevel);
    ~AdManager();
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    void ShowInterstitialAd(const std::string& placementId);
    void ShowRewardedAd(const std::string& placementId, IRewardedAd::Callback rwCompleted,
                        IRewardedAd::Callback rwClosed);

    int playedLvl() const { return _playedLvl; }

private:
    void OnWin(const std::string& label, const EventValue& value);
    void OnFail(const std::string& label, const EventValue& value);

    IInterstial& _interstitialSystem;
    IRewardedAd& _rewardedSystem;
    AdsLimiter& _adsLimiter;
    int _playedLvl = 0;
    bool _useAutoInter = false;
};
} // namespace Korrin::KorrinToolKit::Runtime
