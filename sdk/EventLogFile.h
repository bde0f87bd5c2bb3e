#pragma once

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Sdk
{
// The report an analytics stand-in keeps of what it was sent: every event is
// remembered in memory and appended as one JSON line to a file in the data
// directory (when one is set), so a person can read what the game reported.
class EventLogFile
{
public:
    explicit EventLogFile(std::string fileName = "analytics.jsonl");

    // Adds "sdk" and "time" members and writes the line.
    void Append(const std::string& sdk, nlohmann::json event);

    std::vector<nlohmann::json> Events() const;
    // Events whose "event" member equals `name`.
    std::vector<nlohmann::json> EventsNamed(const std::string& name) const;
    std::filesystem::path FilePath() const;
    void ClearMemory();

private:
    std::string _fileName;
    mutable std::mutex _mutex;
    std::vector<nlohmann::json> _events;
    bool _warnedUnwritable = false;
};
} // namespace Sdk
