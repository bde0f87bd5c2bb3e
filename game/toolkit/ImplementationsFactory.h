#pragma once

#include "game/toolkit/ads/IInterstial.h"
#include "game/toolkit/ads/IRewardedAd.h"
#include "game/toolkit/ads/ISDKInit.h"
#include "game/toolkit/analytics/IAnalytics.h"
#include "game/toolkit/analytics/IDesignEvent.h"
#include "game/toolkit/prompts/IRateUs.h"
#include "game/toolkit/prompts/ISubscription.h"
#include "game/toolkit/remoteconfig/RemoteConfigsHandler.h"

#include <memory>
#include <vector>

namespace Korrin::KorrinToolKit::Runtime
{
// Chooses the implementation behind each toolkit interface. Every operation
// takes an optional object that is used as it is when given (an extension
// point; the game passes none). The ad choice follows the settings' isEnabled.
class ImplementationsFactory
{
public:
    static std::vector<std::unique_ptr<ISDKInit>> CreateSDKinits();
    static std::unique_ptr<IInterstial>
    CreateInterstitialImplementation(std::unique_ptr<IInterstial> given = nullptr);
    static std::unique_ptr<IRewardedAd>
    CreateRewardedImplementation(std::unique_ptr<IRewardedAd> given = nullptr);
    static std::unique_ptr<IAnalytics>
    CreateAnalyticEventsImplementation(std::unique_ptr<IAnalytics> given = nullptr);
    static std::unique_ptr<IDesignEvent>
    CreateDesignEventsImplementation(std::unique_ptr<IDesignEvent> given = nullptr);
    static std::unique_ptr<ISubscription>
    CreateSubscriptionImplementation(std::unique_ptr<ISubscription> given = nullptr);
    static std::unique_ptr<IRateUs> CreateRateUsImplementation(std::unique_ptr<IRateUs> given = nullptr);
    static std::unique_ptr<RemoteConfigsHandler>
    GetRemoteConfigHandler(std::unique_ptr<RemoteConfigsHandler> given = nullptr);
};
} // namespace Korrin::KorrinToolKit::Runtime
