#pragma once

#include <cstdint>

namespace Engine
{
class RoutineScheduler;

// Names one started routine. The scheduler slot it points at carries a
// generation, so a handle kept after its routine ended (and the slot was
// reused) reads as not running and stopping it does nothing. A handle also
// outlives its scheduler safely: it then simply reads as not running.
class RoutineHandle
{
public:
    RoutineHandle() = default;

    // Never given a routine. A handle keeps its value after the routine ends
    // or is stopped, so "was it ever started" stays answerable.
    bool IsNull() const { return _generation == 0; }
    bool IsRunning() const;

    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    friend class RoutineScheduler;

    std::uint32_t _scheduler = 0;           // index in the table of live schedulers
    std::uint32_t _schedulerGeneration = 0; // 0 never names a live scheduler
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};
} // namespace Engine
