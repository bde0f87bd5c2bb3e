/*
 * Sends an ad event to the game-analytics SDK, turning the ad type into text and always giving
 * "AppLovin" as the network.
 */
#include "game/toolkit/analytics/GameAnalyticsAdEvents.h"

#include "game/toolkit/events/AdEventsNameCreator.h"
#include "sdk/GameAnalytics.h"

namespace Korrin::KorrinToolKit::Runtime
{
void GameAnalyticsAdEvents::SendAdEvent(const std::string& action, AdTypes type, const std::string& placement)
{
    Sdk::GameAnalytics::Instance().AddAdEvent(action, std::string(AdEventsNameCreator::ToString(type)),
                                              "AppLovin", placement);
}
} // namespace Korrin::KorrinToolKit::Runtime
