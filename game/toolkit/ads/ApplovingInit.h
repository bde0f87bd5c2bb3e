#pragma once

#include "game/toolkit/ads/IBannerAd.h"
#include "game/toolkit/ads/ISDKInit.h"
#include "game/toolkit/events/EventsObserver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class AdMediation;
}

namespace Korrin::KorrinToolKit::Runtime
{
// Starts the ad-mediation SDK: turns each of its ad notifications into a bus
// event, passes the privacy flags, initialises it with the key from the key
// file, loads the first ads and puts the banner at the bottom of the screen.
class ApplovingInit : public ISDKInit, public IBannerAd
{
public:
    static constexpr const char* ConsentKey = "AcceptedConcent";

    ApplovingInit() = default;
    ~ApplovingInit() override;
    ApplovingInit(const ApplovingInit&) = delete;
    ApplovingInit& operator=(const ApplovingInit&) = delete;

    void Initilize() override;
    void ShowBanner() override;
    void HideBanner() override;

    EventsObserver::RaiseCallback2 OnRecievedRewardObserverCallBack;

private:
    void AddEvents();
    void AfterConsentCallback();
    void OnSdkInitialized();

    std::string _consentKey = ConsentKey;
    bool _mediattorDebugging = false;
    std::string _interstitialUnit;
    std::string _rewardedUnit;
    std::string _bannerUnit;
    // SDK notifications we attached to, undone on teardown while that SDK lives.
    std::weak_ptr<Sdk::AdMediation> _sdk;
    std::vector<std::function<void()>> _detach;
};
} // namespace Korrin::KorrinToolKit::Runtime
