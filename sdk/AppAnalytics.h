#pragma once

#include "sdk/EventLogFile.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace Sdk
{
// Local stand-in for the app-analytics SDK: a dependency check answered on a
// worker thread, as the real one does, then events logged to analytics.jsonl.
class AppAnalytics
{
public:
    enum class DependencyStatus
    {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailableUpdaterequired,
        UnavailableOther,
    };

    struct Parameter
    {
        std::string name;
        std::variant<std::string, double> value;
    };

    static AppAnalytics& Instance();
    static void ResetForTests();
    ~AppAnalytics();

    // Runs `continuation` with the answer on a worker thread.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    // The answer the stand-in gives (tests).
    void SetDependencyAnswer(DependencyStatus status) { _answer = status; }
    // Waits for every answer still under way.
    void WaitForPendingChecks();

    // The default application instance; valid once the check said Available.
    bool HasDefaultInstance() const;
    void UseDefaultInstance();

    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);

    const EventLogFile& Report() const { return _report; }

private:
    DependencyStatus _answer = DependencyStatus::Available;
    mutable std::mutex _mutex;
    bool _hasDefaultInstance = false;
    std::vector<std::thread> _workers;
    EventLogFile _report;
};

const char* ToString(AppAnalytics::DependencyStatus status);
} // namespace Sdk
