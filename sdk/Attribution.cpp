/*
 * Records events only after a fixed sequence: InitSDK with a non-empty key, then StartSDK, then
 * SendEvent. Events sent earlier are dropped, not queued.
 */
#include "sdk/Attribution.h"

#include "engine/core/Log.h"

#include <memory>

namespace Sdk
{
namespace
{
std::unique_ptr<Attribution>& Holder()
{
    static auto instance = std::make_unique<Attribution>();
    return instance;
}
} // namespace

Attribution& Attribution::Instance()
{
    return *Holder();
}
void Attribution::ResetForTests()
{
    Holder() = std::make_unique<Attribution>();
}

void Attribution::InitSDK(const std::string& devKey, const std::string& appId)
{
    _devKey = devKey;
    _appId = appId;
    _initialized = !devKey.empty();
    if (!_initialized)
        Engine::Log::Warning("[Attribution] developer key is empty: not started");
}

void Attribution::StartSDK()
{
    // A second call adds no second install record. A call before a successful InitSDK changes
    // nothing, so StartSDK can be called again later.
    if (!_initialized || _started)
        return;
    _started = true;
    _report.Append("Attribution", {{"event", "install"}, {"appId", _appId}});
}

void Attribution::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values)
{
    if (!_started)
        return;
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& [key, value] : values)
        fields[key] = value;
    _report.Append("Attribution", {{"event", eventName}, {"fields", fields}});
}
} // namespace Sdk
