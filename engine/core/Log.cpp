/*
 * Filters log lines by a minimum level, then hands them to one process-wide sink, or to stderr
 * when none is set. A capture installs itself as that sink and puts the previous one back when
 * destroyed, so nested captures must end in reverse order of creation. Lines below the minimum
 * level never reach a capture either.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace Engine
{
namespace
{
// A function-local static is built on first use, so logging works even from another file's static
// initialiser.
Log::Sink& CurrentSink()
{
    static Log::Sink sink;
    return sink;
}

LogLevel& MinimumLevel()
{
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* Prefix(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info:
        return "";
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    }
    return "";
}
} // namespace

void Log::Write(LogLevel level, std::string_view message)
{
    if (level < MinimumLevel())
        return;
    if (auto& sink = CurrentSink())
    {
        sink(level, message);
        return;
    }
    // A string_view need not end in a null character, so the precision bounds the read.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

Log::Sink Log::SetSink(Sink sink)
{
    // Moving from a std::function leaves its state unspecified; the assignment that follows makes
    // it definite again.
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) { MinimumLevel() = level; }

LogCapture::LogCapture()
{
    // The sink holds this object's address, so the capture must stay put until its destructor
    // removes it.
    _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(_previous)); }

bool LogCapture::Contains(std::string_view fragment) const
{
    for (const auto& line : _lines)
        if (line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const
{
    for (const auto& line : _lines)
        if (line.level == level && line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

std::size_t LogCapture::Count(LogLevel level) const
{
    std::size_t n = 0;
    for (const auto& line : _lines)
        n += line.level == level ? 1 : 0;
    return n;
}
} // namespace Engine
