#pragma once

#include "sdk/EventLogFile.h"

#include <map>
#include <string>

namespace Sdk
{
// Local stand-in for the attribution SDK: started with a developer key, then
// records the events it is sent to analytics.jsonl.
class Attribution
{
public:
    static Attribution& Instance();
    static void ResetForTests();

    void InitSDK(const std::string& devKey, const std::string& appId);
    void StartSDK();
    void SetIsDebug(bool debug) { _debug = debug; }
    bool IsDebug() const { return _debug; }
    bool IsStarted() const { return _started; }
    const std::string& DevKey() const { return _devKey; }

    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values);

    const EventLogFile& Report() const { return _report; }

private:
    std::string _devKey;
    std::string _appId;
    bool _initialized = false;
    bool _started = false;
    bool _debug = false;
    EventLogFile _report;
};
} // namespace Sdk
