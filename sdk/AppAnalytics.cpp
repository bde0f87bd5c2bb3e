/*
 * Answers dependency checks on worker threads and passes logged events to an EventLogFile. The
 * mutex guards the worker list and the default-instance flag, because continuations may call back
 * in from their own threads. Workers are joined before the object is destroyed.
 */
#include "sdk/AppAnalytics.h"

#include <memory>

namespace Sdk
{
namespace
{
std::unique_ptr<AppAnalytics>& Holder()
{
    static auto instance = std::make_unique<AppAnalytics>();
    return instance;
}
} // namespace

const char* ToString(AppAnalytics::DependencyStatus status)
{
    switch (status)
    {
    case AppAnalytics::DependencyStatus::Available:
        return "Available";
    case AppAnalytics::DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case AppAnalytics::DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case AppAnalytics::DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case AppAnalytics::DependencyStatus::UnavailableUpdaterequired:
        return "UnavailableUpdaterequired";
    case AppAnalytics::DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "UnavailableOther";
}

AppAnalytics& AppAnalytics::Instance()
{
    return *Holder();
}
void AppAnalytics::ResetForTests()
{
    // Pending continuations finish while Instance still returns the old object; without this wait
    // they could act on the new one.
    Holder()->WaitForPendingChecks();
    Holder() = std::make_unique<AppAnalytics>();
}

AppAnalytics::~AppAnalytics()
{
    WaitForPendingChecks();
}

void AppAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation)
{
    // Copied on the calling thread, so a later SetDependencyAnswer does not change a check already
    // under way.
    const auto answer = _answer;
    std::lock_guard lock(_mutex);
    _workers.emplace_back(
        [continuation = std::move(continuation), answer]
        {
            if (continuation)
                continuation(answer);
        });
}

void AppAnalytics::WaitForPendingChecks()
{
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(_mutex);
        // The threads are taken out under the lock but joined without it. A continuation that
        // calls UseDefaultInstance needs the same mutex, so joining while holding it would
        // deadlock.
        workers.swap(_workers);
    }
    for (auto& worker : workers)
        if (worker.joinable())
            worker.join();
}

bool AppAnalytics::HasDefaultInstance() const
{
    std::lock_guard lock(_mutex);
    return _hasDefaultInstance;
}

void AppAnalytics::UseDefaultInstance()
{
    std::lock_guard lock(_mutex);
    _hasDefaultInstance = true;
}

void AppAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters)
{
    // Starting from an object makes an event without parameters record an empty object instead of
    // null.
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& parameter : parameters)
        std::visit([&fields, &parameter](const auto& v) { fields[parameter.name] = v; }, parameter.value);
    _report.Append("AppAnalytics", {{"event", name}, {"parameters", fields}});
}
} // namespace Sdk
