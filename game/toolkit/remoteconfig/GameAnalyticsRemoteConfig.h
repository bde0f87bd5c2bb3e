#pragma once

#include "game/toolkit/remoteconfig/RemoteConfigsHandler.h"

#include <cstdint>

namespace Korrin::KorrinToolKit::Runtime
{
// Remote configuration served by the game-analytics SDK, with its A/B-testing
// ids in the log each time new values arrive.
class GameAnalyticsRemoteConfig : public RemoteConfigsHandler
{
public:
    GameAnalyticsRemoteConfig();
    ~GameAnalyticsRemoteConfig() override;
    GameAnalyticsRemoteConfig(const GameAnalyticsRemoteConfig&) = delete;
    GameAnalyticsRemoteConfig& operator=(const GameAnalyticsRemoteConfig&) = delete;

    void RegisterUpdate(Callback callback) override;
    std::string GetValue(const std::string& name, const std::string& defaultValue) override;
    void LogValues(const std::string& name, const std::string& defaultValue) override;
    void UpdateConfig();

private:
    void LogAbTesting();
    std::uint64_t _updateConnection = 0;
};
} // namespace Korrin::KorrinToolKit::Runtime
