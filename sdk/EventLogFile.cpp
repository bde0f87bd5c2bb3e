#include "sdk/EventLogFile.h"

#include "engine/core/Log.h"
#include "sdk/Environment.h"

#include <chrono>
#include <fstream>

namespace Sdk
{
EventLogFile::EventLogFile(std::string fileName, Limits limits)
    : _fileName(std::move(fileName)), _limits(limits)
{
}

std::filesystem::path EventLogFile::FilePath() const
{
    const auto& directory = Environment::DataDirectory();
    return directory.empty() ? std::filesystem::path{} : directory / _fileName;
}

void EventLogFile::Append(const std::string& sdk, nlohmann::json event)
{
    using namespace std::chrono;
    event["sdk"] = sdk;
    event["time"] = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();

    std::lock_guard lock(_mutex);
    const auto path = FilePath();
    if (!path.empty())
        WriteLine(path, sdk, event.dump() + '\n');
    _events.push_back(std::move(event));
    while (_events.size() > _limits.events)
        _events.pop_front();
}

void EventLogFile::WriteLine(const std::filesystem::path& path, const std::string& sdk,
                             const std::string& line)
{
    std::error_code ec;
    // The data directory can change (tests, a second run in one process):
    // look at the file's size again whenever it is a different file.
    if (path != _sizedPath)
    {
        std::filesystem::create_directories(path.parent_path(), ec);
        const auto size = std::filesystem::file_size(path, ec);
        _fileBytes = ec ? 0 : size;
        _sizedPath = path;
    }
    if (_fileBytes > 0 && _fileBytes + line.size() > _limits.fileBytes)
    {
        auto previous = path;
        previous += ".1";
        std::filesystem::rename(path, previous, ec);
        // Even when it cannot be moved the file must not grow on: start it again.
        if (ec)
            std::filesystem::remove(path, ec);
        _fileBytes = 0;
    }
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out)
        out << line;
    if (out)
        _fileBytes += line.size();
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
    return {_events.begin(), _events.end()};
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
