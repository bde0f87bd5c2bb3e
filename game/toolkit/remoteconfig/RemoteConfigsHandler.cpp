/*
 * Keeps the update listeners, calls them in the order they registered, and answers each value
 * request with a log line and empty text.
 */
#include "game/toolkit/remoteconfig/RemoteConfigsHandler.h"

#include "game/toolkit/core/KorrinGamesLoger.h"

namespace Korrin::KorrinToolKit::Runtime
{
void RemoteConfigsHandler::RegisterUpdate(Callback callback)
{
    // Empty callbacks are dropped here because InvokeConfigUpdate calls each entry untested.
    if (callback)
        _OnConfigUpdated.push_back(std::move(callback));
}

std::string RemoteConfigsHandler::GetValue(const std::string& name, const std::string& defaultValue)
{
    LogValues(name, defaultValue);
    return {};
}

void RemoteConfigsHandler::LogValues(const std::string& name, const std::string& defaultValue)
{
    KorrinGamesLoger::DebugLog("DummyRemoteConfig Handler tried to get name = " + name +
                               " with defaul value = " + defaultValue);
}

void RemoteConfigsHandler::InvokeConfigUpdate()
{
    // Iterates over a copy, so a callback may register another without invalidating the loop; the
    // newcomer first runs at the next update.
    const auto callbacks = _OnConfigUpdated;
    for (const auto& callback : callbacks)
        callback();
}
} // namespace Korrin::KorrinToolKit::Runtime
