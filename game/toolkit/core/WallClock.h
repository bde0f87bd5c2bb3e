#pragma once

#include <chrono>

namespace Korrin::KorrinToolKit::Runtime
{
using WallTime = std::chrono::system_clock::time_point;

// A source of wall-clock time. Ad pacing and level times count real dates,
// so that time in the background counts too; tests put a hand-driven clock in.
class IWallClock
{
public:
    virtual ~IWallClock() = default;
    virtual WallTime Now() const = 0;
};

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
