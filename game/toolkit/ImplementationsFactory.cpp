/*
 * Turns the settings into concrete toolkit objects for KorrinToolKit::Initilize, which owns what
 * comes back. With ads enabled the ad objects are ApplovingAds, otherwise DummyAdsImplementation;
 * analytics, prompts and remote configuration have one built-in choice whatever the settings say.
 * One class can serve two interfaces, so Initilize first casts the interstitial and analytics
 * objects and asks for a separate rewarded or design-event object only when the cast fails.
 */
#include "game/toolkit/ImplementationsFactory.h"

#include "engine/core/Log.h"
#include "game/toolkit/ads/ApplovingAds.h"
#include "game/toolkit/ads/ApplovingInit.h"
#include "game/toolkit/ads/DummyAdsImplementation.h"
#include "game/toolkit/analytics/AppsFlyerInit.h"
#include "game/toolkit/analytics/GameAnalyticsEvents.h"
#include "game/toolkit/analytics/GameAnalyticsInit.h"
#include "game/toolkit/prompts/DummyRateUs.h"
#include "game/toolkit/prompts/DummySubscription.h"
#include "game/toolkit/remoteconfig/GameAnalyticsRemoteConfig.h"
#include "game/toolkit/settings/SDKSettings.h"

namespace Korrin::KorrinToolKit::Runtime
{
namespace
{
bool AdsEnabled()
{
    return SDKSettings::Instance().adsSettings().isEnabled;
}
} // namespace

// The order counts: Initilize starts the entries from front to back, and the toolkit's destructor
// destroys them from the back. With ads off the list holds two entries instead of three, so no ad
// SDK is started for DummyAdsImplementation.
std::vector<std::unique_ptr<ISDKInit>> ImplementationsFactory::CreateSDKinits()
{
    std::vector<std::unique_ptr<ISDKInit>> inits;
    if (AdsEnabled())
        inits.push_back(std::make_unique<ApplovingInit>());
    inits.push_back(std::make_unique<AppsFlyerInit>());
    inits.push_back(std::make_unique<GameAnalyticsInit>());
    return inits;
}

std::unique_ptr<IInterstial>
ImplementationsFactory::CreateInterstitialImplementation(std::unique_ptr<IInterstial> given)
{
    if (given)
        return given;
    if (AdsEnabled())
        return std::make_unique<ApplovingAds>();
    return std::make_unique<DummyAdsImplementation>();
}

// Makes a new object even if an ApplovingAds already serves interstitials. Two of them would both
// answer the bus events, and each failed or closed ad would be loaded twice.
std::unique_ptr<IRewardedAd>
ImplementationsFactory::CreateRewardedImplementation(std::unique_ptr<IRewardedAd> given)
{
    if (given)
        return given;
    if (AdsEnabled())
        return std::make_unique<ApplovingAds>();
    return std::make_unique<DummyAdsImplementation>();
}

std::unique_ptr<IAnalytics>
ImplementationsFactory::CreateAnalyticEventsImplementation(std::unique_ptr<IAnalytics> given)
{
    if (given)
        return given;
    return std::make_unique<GameAnalyticsEvents>();
}

std::unique_ptr<IDesignEvent>
ImplementationsFactory::CreateDesignEventsImplementation(std::unique_ptr<IDesignEvent> given)
{
    if (given)
    {
        Engine::Log::Info("Done");
        return given;
    }
    return std::make_unique<GameAnalyticsEvents>();
}

std::unique_ptr<ISubscription>
ImplementationsFactory::CreateSubscriptionImplementation(std::unique_ptr<ISubscription> given)
{
    if (given)
        return given;
    return std::make_unique<DummySubscription>();
}

std::unique_ptr<IRateUs> ImplementationsFactory::CreateRateUsImplementation(std::unique_ptr<IRateUs> given)
{
    if (given)
        return given;
    return std::make_unique<DummyRateUs>();
}

std::unique_ptr<RemoteConfigsHandler>
ImplementationsFactory::GetRemoteConfigHandler(std::unique_ptr<RemoteConfigsHandler> given)
{
    if (given)
        return given;
    return std::make_unique<GameAnalyticsRemoteConfig>();
}
} // namespace Korrin::KorrinToolKit::Runtime
