#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Sdk
{
// The report an analytics stand-in keeps of what it was sent: the latest
// events in memory and every event appended as one JSON line to a file in the
// data directory (when one is set), so a person can read what the game
// reported. Both are bounded for runs of any length: memory keeps the newest
// events, and a file that reaches its size starts again after moving to
// <file>.1 (replacing the one before), so the newest lines are always on disk.
class EventLogFile
{
public:
    struct Limits
    {
        std::size_t events = 1000;
        std::uintmax_t fileBytes = 1 << 20;
    };

    explicit EventLogFile(std::string fileName = "analytics.jsonl")
        : EventLogFile(std::move(fileName), Limits{})
    {
    }
    EventLogFile(std::string fileName, Limits limits);

    // Adds "sdk" and "time" members and writes the line.
    void Append(const std::string& sdk, nlohmann::json event);

    std::vector<nlohmann::json> Events() const;
    // Events whose "event" member equals `name`.
    std::vector<nlohmann::json> EventsNamed(const std::string& name) const;
    std::filesystem::path FilePath() const;
    void ClearMemory();

private:
    void WriteLine(const std::filesystem::path& path, const std::string& sdk, const std::string& line);

    std::string _fileName;
    Limits _limits;
    mutable std::mutex _mutex;
    std::deque<nlohmann::json> _events;
    // The file whose size is known, and that size as this log left it.
    std::filesystem::path _sizedPath;
    std::uintmax_t _fileBytes = 0;
    bool _warnedUnwritable = false;
};
} // namespace Sdk
