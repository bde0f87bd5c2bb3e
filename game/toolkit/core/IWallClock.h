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
} // namespace Korrin::KorrinToolKit::Runtime
