/*
 * Reads the developer key from the settings and, if there is one, initialises and starts the
 * attribution SDK.
 */
#include "game/toolkit/analytics/AppsFlyerInit.h"

#include "game/toolkit/core/KorrinGamesLoger.h"
#include "game/toolkit/settings/SDKSettings.h"
#include "sdk/Attribution.h"

namespace Korrin::KorrinToolKit::Runtime
{
void AppsFlyerInit::Initilize()
{
    const auto devKey = SDKSettings::Instance().GetKey("AF_SdkKey");
    // An empty key is logged as an error and the SDK is left untouched; the caller gets no other
    // sign of it.
    if (devKey.empty())
    {
        KorrinGamesLoger::DebugError(
            "[SDK] Can't connect to AppsFlyer. Key is empty. Check the initial data");
        return;
    }
    auto& sdk = Sdk::Attribution::Instance();
    sdk.InitSDK(devKey, "");
    sdk.StartSDK();
    sdk.SetIsDebug(true);
}
} // namespace Korrin::KorrinToolKit::Runtime
