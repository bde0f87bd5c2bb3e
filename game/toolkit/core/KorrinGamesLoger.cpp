/*
 * Hands each debug line to the one installed sink, or drops it when there is none. The sink is a
 * function-local static, built on first use, so logging works even during static initialisation.
 */
#include "game/toolkit/core/KorrinGamesLoger.h"

#include <utility>

namespace Korrin::KorrinToolKit::Runtime
{
namespace
{
KorrinGamesLoger::Sink& CurrentSink()
{
    static KorrinGamesLoger::Sink sink;
    return sink;
}
} // namespace

void KorrinGamesLoger::DebugLog(std::string_view message)
{
    if (auto& sink = CurrentSink())
        sink(Level::Log, message);
}

void KorrinGamesLoger::DebugError(std::string_view message)
{
    if (auto& sink = CurrentSink())
        sink(Level::Error, message);
}

KorrinGamesLoger::Sink KorrinGamesLoger::SetSink(Sink sink)
{
    // The old sink is moved out before the new one replaces it, so the caller can restore it
    // later.
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}
} // namespace Korrin::KorrinToolKit::Runtime
