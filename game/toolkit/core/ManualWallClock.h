#pragma once

#include "game/toolkit/core/IWallClock.h"

namespace Korrin::KorrinToolKit::Runtime
{
// A clock that moves only when told (tests, deterministic headless runs).
class ManualWallClock : public IWallClock
{
public:
    explicit ManualWallClock(WallTime start = WallTime{std::chrono::hours(24 * 365 * 50)}) : _now(start) {}
    WallTime Now() const override { return _now; }
    void Advance(double seconds)
    {
        _now += std::chrono::duration_cast<WallTime::duration>(std::chrono::duration<double>(seconds));
    }

private:
    WallTime _now;
};
} // namespace Korrin::KorrinToolKit::Runtime
