/*
 * Configures the game-analytics SDK with the game and secret keys from the settings and starts it.
 * Both keys are needed: if either is empty, an error is logged and the SDK is not touched.
 */
#include "game/toolkit/analytics/GameAnalyticsInit.h"

#include "game/toolkit/core/KorrinGamesLoger.h"
#include "game/toolkit/settings/SDKSettings.h"
#include "sdk/Environment.h"
#include "sdk/GameAnalytics.h"

#include <string>

namespace Korrin::KorrinToolKit::Runtime
{
// Stars all but the last four characters, so "abcdef" becomes "**cdef". Keys of up to four
// characters are starred whole; this also keeps the unsigned size() - 4 from wrapping round.
std::string GameAnalyticsInit::MaskKey(const std::string& key)
{
    if (key.size() <= 4)
        return std::string(key.size(), '*');
    return std::string(key.size() - 4, '*') + key.substr(key.size() - 4);
}

void GameAnalyticsInit::Initilize()
{
    const auto gameKey = SDKSettings::Instance().GetKey("GA_GameKey");
    const auto secretKey = SDKSettings::Instance().GetKey("GA_SecretKey");
    if (gameKey.empty() || secretKey.empty())
    {
        KorrinGamesLoger::DebugError(
            "[SDK] Can't connect to GameAnalytics. Key is empty. Check the initial data.");
        return;
    }

    auto& sdk = Sdk::GameAnalytics::Instance();
    sdk.SetEnabledManualSessionHandling(false);
    sdk.ConfigureBuild(Sdk::Environment::ApplicationVersion());
    auto& settings = sdk.GetSettings();
    int index = settings.IndexOf("Android");
    // A negative index means there is no Android entry yet, so one is appended and its position
    // used. An existing entry is reused and its keys overwritten.
    if (index < 0)
    {
        settings.platforms.push_back({"Android", {}, {}});
        index = static_cast<int>(settings.platforms.size()) - 1;
    }
    // The keys have to be in the settings before Initialize is called.
    settings.platforms[index].gameKey = gameKey;
    settings.platforms[index].secretKey = secretKey;

    if (Sdk::Environment::IsIOS())
    {
        // Whatever the answer, the SDK starts again with it.
        sdk.RequestTrackingAuthorization([](Sdk::GameAnalytics::TrackingStatus)
                                         { Sdk::GameAnalytics::Instance().Initialize(); });
    }
    sdk.Initialize();
    // The secret key never goes to a log, and the game key only masked.
    KorrinGamesLoger::DebugLog("[SDK] GameAnalytics initialized with GameKey=" + MaskKey(gameKey));
    sdk.SubscribeMaxImpressions();
}
} // namespace Korrin::KorrinToolKit::Runtime
