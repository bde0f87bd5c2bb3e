/*
 * Stamps each event with its source and time, keeps it in memory and, when a data directory is
 * set, appends it to the file as one line of JSON. One mutex per object covers both steps, so
 * concurrent Append calls on it store and write events in the same order.
 */
#include "sdk/EventLogFile.h"

#include "engine/core/Log.h"
#include "sdk/Environment.h"

#include <chrono>
#include <fstream>

namespace Sdk
{
EventLogFile::EventLogFile(std::string fileName) : _fileName(std::move(fileName)) {}

std::filesystem::path EventLogFile::FilePath() const
{
    const auto& directory = Environment::DataDirectory();
    return directory.empty() ? std::filesystem::path{} : directory / _fileName;
}

void EventLogFile::Append(const std::string& sdk, nlohmann::json event)
{
    using namespace std::chrono;
    // The sdk and time keys replace any values the caller put under those names.
    event["sdk"] = sdk;
    event["time"] = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();

    std::lock_guard lock(_mutex);
    _events.push_back(event);
    // The path is worked out on each call, so a data directory set later applies from the next
    // event on; earlier events stay in memory only.
    const auto path = FilePath();
    if (path.empty())
        return;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::app);
    if (out)
        out << event.dump() << '\n';
    if (!out && !_warnedUnwritable)
    {
        // Reporting must never stop the game; say it once and keep the events in memory.
        _warnedUnwritable = true;
        Engine::Log::Warning("{}: cannot write analytics events to {}", sdk, path.string());
    }
}

std::vector<nlohmann::json> EventLogFile::Events() const
{
    std::lock_guard lock(_mutex);
    return _events;
}

std::vector<nlohmann::json> EventLogFile::EventsNamed(const std::string& name) const
{
    std::lock_guard lock(_mutex);
    std::vector<nlohmann::json> found;
    for (const auto& e : _events)
        if (e.value("event", std::string{}) == name)
            found.push_back(e);
    return found;
}

void EventLogFile::ClearMemory()
{
    std::lock_guard lock(_mutex);
    _events.clear();
}
} // namespace Sdk
