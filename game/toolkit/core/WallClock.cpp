/*
 * Reads time from an installed clock or, without one, from the system clock. The clock is held by
 * a plain pointer and is not owned.
 */
#include "game/toolkit/core/WallClock.h"

namespace Korrin::KorrinToolKit::Runtime
{
namespace
{
const IWallClock*& Current()
{
    static const IWallClock* clock = nullptr;
    return clock;
}
} // namespace

WallTime WallClock::Now()
{
    const IWallClock* clock = Current();
    return clock ? clock->Now() : std::chrono::system_clock::now();
}

void WallClock::Use(const IWallClock* clock)
{
    Current() = clock;
}

int WallClock::WholeSecondsBetween(WallTime from, WallTime to)
{
    // Rounds toward zero: 59.9 seconds give 59 and -2.9 give -2. The result is negative when `to`
    // is earlier than `from`.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(to - from).count());
}
} // namespace Korrin::KorrinToolKit::Runtime
