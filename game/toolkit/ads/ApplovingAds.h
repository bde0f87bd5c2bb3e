#pragma once

#include "game/toolkit/ads/IAdAvaliability.h"
#include "game/toolkit/ads/IInterstial.h"
#include "game/toolkit/ads/IRewardedAd.h"
#include "game/toolkit/events/EventValue.h"

#include <cstdint>
#include <string>

namespace Sdk
{
struct AdInfo;
struct Reward;
} // namespace Sdk

namespace Korrin::KorrinToolKit::Runtime
{
// Interstitials and rewarded ads through the ad-mediation SDK. Shows an ad
// when one is loaded, loads the next after every close or failed display, and
// hands a rewarded ad's outcome to the game through its two callbacks.
class ApplovingAds : public IInterstial, public IRewardedAd, public IAdAvaliability
{
public:
    ApplovingAds();
    ~ApplovingAds() override;
    ApplovingAds(const ApplovingAds&) = delete;
    ApplovingAds& operator=(const ApplovingAds&) = delete;

    bool IsAdAvaliable(AdTypes type) const override;
    void ShowInterstitial(const std::string& placementID) override;
    void ShowRewarded(const std::string& placementId, Callback rwCompleted, Callback rwClosed) override;

    bool IsRewardedVideoReady() const;
    bool IsInterstitialReady() const;
    bool IsBannerReady() const;

private:
    void LoadInterstitial(const std::string& label, const EventValue& value);
    void LoadInterstitialAfterFailure(const std::string& label, const EventValue& error,
                                      const EventValue& info);
    void LoadRewarded(const std::string& label, const EventValue& value);
    void LoadRewardedAfterFailure(const std::string& label, const EventValue& error, const EventValue& info);
    void OnAdReward(const std::string& adUnitId, const Sdk::Reward& reward, const Sdk::AdInfo& info);
    void OnAdClose(const std::string& label, const EventValue& value);

    Callback _rwRewarded;
    Callback _rwClosed;
    std::string _interstitialKey;
    std::string _rewardedKey;
    std::uint64_t _rewardConnection = 0;
    bool _closeHandlerRegistered = false;
};
} // namespace Korrin::KorrinToolKit::Runtime
