#pragma once

#include <functional>
#include <string_view>

namespace Korrin::KorrinToolKit::Runtime
{
// The toolkit's own debug log. The shipped game discards every line; a sink
// (tests, or a developer build that wants to see the toolkit talk) receives
// them instead.
class KorrinGamesLoger
{
public:
    enum class Level
    {
        Log,
        Error,
    };
    using Sink = std::function<void(Level, std::string_view)>;

    static void DebugLog(std::string_view message);
    static void DebugError(std::string_view message);

    // Installs a sink (nullptr discards again); returns the previous one.
    static Sink SetSink(Sink sink);
};
} // namespace Korrin::KorrinToolKit::Runtime
