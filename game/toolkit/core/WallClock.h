#pragma once

#include "game/toolkit/core/IWallClock.h"

namespace Korrin::KorrinToolKit::Runtime
{
// The clock the toolkit reads.
class WallClock
{
public:
    static WallTime Now();
    // nullptr goes back to the system clock. The clock must outlive its use.
    static void Use(const IWallClock* clock);
    // Whole seconds from `from` to `to`, the fraction dropped.
    static int WholeSecondsBetween(WallTime from, WallTime to);
};
} // namespace Korrin::KorrinToolKit::Runtime
