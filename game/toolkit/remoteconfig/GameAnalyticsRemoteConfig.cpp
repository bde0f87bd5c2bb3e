/*
 * Connects the remote configuration interface to the GameAnalytics SDK. An SDK update runs
 * UpdateConfig, which first calls the registered listeners and then logs the A/B-testing ids; the
 * ids are also logged once at construction. Values are not kept here: each GetValue asks the SDK
 * again.
 */
#include "game/toolkit/remoteconfig/GameAnalyticsRemoteConfig.h"

#include "game/toolkit/core/KorrinGamesLoger.h"
#include "sdk/GameAnalytics.h"

namespace Korrin::KorrinToolKit::Runtime
{
GameAnalyticsRemoteConfig::GameAnalyticsRemoteConfig()
{
    _updateConnection =
        Sdk::GameAnalytics::Instance().OnRemoteConfigsUpdated.Connect([this] { UpdateConfig(); });
    LogAbTesting();
}

GameAnalyticsRemoteConfig::~GameAnalyticsRemoteConfig()
{
    // The connected lambda holds a bare this, so it must not stay connected once the object is
    // gone.
    Sdk::GameAnalytics::Instance().OnRemoteConfigsUpdated.Disconnect(_updateConnection);
}

void GameAnalyticsRemoteConfig::RegisterUpdate(Callback callback)
{
    RemoteConfigsHandler::RegisterUpdate(std::move(callback));
}

std::string GameAnalyticsRemoteConfig::GetValue(const std::string& name, const std::string& defaultValue)
{
    // Called only for its logging: the base calls the virtual LogValues, which lands in the
    // override below, and its empty answer is dropped.
    RemoteConfigsHandler::GetValue(name, defaultValue);
    return Sdk::GameAnalytics::Instance().GetRemoteConfigsValueAsString(name, defaultValue);
}

void GameAnalyticsRemoteConfig::LogValues(const std::string& name, const std::string& defaultValue)
{
    KorrinGamesLoger::DebugLog("GA_RemoteConfig Handler tried to get name = " + name +
                               " with defaul value = " + defaultValue);
}

void GameAnalyticsRemoteConfig::UpdateConfig()
{
    InvokeConfigUpdate();
    LogAbTesting();
}

void GameAnalyticsRemoteConfig::LogAbTesting()
{
    const auto& sdk = Sdk::GameAnalytics::Instance();
    KorrinGamesLoger::DebugLog(" GA ABTesting_Id: " + sdk.GetABTestingId() +
                               "GA ABTesting_Variant_Id: " + sdk.GetABTestingVariantId());
}
} // namespace Korrin::KorrinToolKit::Runtime
