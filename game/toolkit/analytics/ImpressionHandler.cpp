/*
 * Sends one analytics event for each paid ad impression of four ad formats. Init sets a flag and
 * starts an asynchronous dependency check; the answer arrives in OnDependencyCheck, which
 * subscribes OnAdRevenuePaid to the mediation SDK's revenue notifications, or posts an error to
 * the main thread. The flag and the subscription handles live in one shared State, read and
 * written under its mutex because the answer comes on another thread.
 */
#include "game/toolkit/analytics/ImpressionHandler.h"

#include "engine/core/Log.h"
#include "sdk/AdMediation.h"
#include "sdk/AppAnalytics.h"
#include "sdk/MainThreadQueue.h"

#include <charconv>
#include <mutex>
#include <vector>

namespace Korrin::KorrinToolKit::Runtime
{
namespace
{
struct State
{
    std::mutex mutex;
    bool inited = false;
    std::vector<std::uint64_t> connections; // interstitial, rewarded, banner, medium rectangle
};

State& Current()
{
    static State state;
    return state;
}

std::string NumberText(double value)
{
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}

// Runs on the SDK's worker thread: it only subscribes (the SDK's
// notifications take subscriptions from any thread) or hands the failure to
// the main thread to be logged.
void OnDependencyCheck(Sdk::AppAnalytics::DependencyStatus status)
{
    if (status != Sdk::AppAnalytics::DependencyStatus::Available)
    {
        Sdk::MainThreadQueue::Main().Post(
            [status]
            {
                Engine::Log::Error("[ImpressionHandler] Could not resolve all app-analytics dependencies: {}",
                                   Sdk::ToString(status));
            });
        return;
    }
    // The analytics instance is chosen before subscribing, so no revenue notification can log an
    // event ahead of it.
    Sdk::AppAnalytics::Instance().UseDefaultInstance();
    auto& ads = Sdk::AdMediation::Instance();
    auto& state = Current();
    std::lock_guard lock(state.mutex);
    // Handles already present mean the handlers are connected; connecting again would report each
    // impression twice.
    if (!state.connections.empty())
        return;
    state.connections = {ads.Interstitial.OnAdRevenuePaidEvent.Connect(&ImpressionHandler::OnAdRevenuePaid),
                         ads.Rewarded.OnAdRevenuePaidEvent.Connect(&ImpressionHandler::OnAdRevenuePaid),
                         ads.Banners.OnAdRevenuePaidEvent.Connect(&ImpressionHandler::OnAdRevenuePaid),
                         ads.MRec.OnAdRevenuePaidEvent.Connect(&ImpressionHandler::OnAdRevenuePaid)};
}
} // namespace

void ImpressionHandler::Init()
{
    {
        auto& state = Current();
        std::lock_guard lock(state.mutex);
        if (state.inited)
            return;
        // Set before the check starts, so a second call returns even while the answer is pending.
        // It stays set when the check fails.
        state.inited = true;
    }
    // Called after the lock is released, because the answer takes the same mutex.
    Sdk::AppAnalytics::Instance().CheckAndFixDependenciesAsync(&OnDependencyCheck);
}

// True once Init has been called; it doesn't tell whether the dependencies were found or the
// handlers connected.
bool ImpressionHandler::IsInited()
{
    auto& state = Current();
    std::lock_guard lock(state.mutex);
    return state.inited;
}

void ImpressionHandler::WaitForDependencyCheck()
{
    Sdk::AppAnalytics::Instance().WaitForPendingChecks();
}

void ImpressionHandler::ResetForTests()
{
    // Wait before locking: a pending answer needs the mutex to store its handles, and it must not
    // subscribe after the reset.
    WaitForDependencyCheck();
    auto& state = Current();
    std::lock_guard lock(state.mutex);
    // The four handles are stored together, so there are either four or none. Each index must
    // match the connecting order in OnDependencyCheck.
    if (state.connections.size() == 4)
    {
        auto& ads = Sdk::AdMediation::Instance();
        ads.Interstitial.OnAdRevenuePaidEvent.Disconnect(state.connections[0]);
        ads.Rewarded.OnAdRevenuePaidEvent.Disconnect(state.connections[1]);
        ads.Banners.OnAdRevenuePaidEvent.Disconnect(state.connections[2]);
        ads.MRec.OnAdRevenuePaidEvent.Disconnect(state.connections[3]);
    }
    state.connections.clear();
    state.inited = false;
}

void ImpressionHandler::OnAdRevenuePaid(const std::string& adUnitId, const Sdk::AdInfo& info)
{
    Engine::Log::Info("[ImpressionHandler] start event");
    const std::vector<Sdk::AppAnalytics::Parameter> parameters = {
        {"ad_platform", std::string("AppLovin")},
        {"ad_source", info.networkName},
        {"ad_unit_name", adUnitId},
        {"ad_format", info.adFormat},
        {"value", info.revenue},
        {"currency", std::string("USD")},
    };
    Sdk::AppAnalytics::Instance().LogEvent("ad_impression", parameters);
    std::string line = "[ImpressionHandler] ad_impression";
    bool first = true;
    for (const auto& parameter : parameters)
    {
        if (!first)
            line += ' ';
        first = false;
        line += std::holds_alternative<double>(parameter.value)
                    ? NumberText(std::get<double>(parameter.value))
                    : std::get<std::string>(parameter.value);
    }
    Engine::Log::Info(line);
}
} // namespace Korrin::KorrinToolKit::Runtime
