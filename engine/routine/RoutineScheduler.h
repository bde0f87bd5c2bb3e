#pragma once

// PLACEHOLDER: the routine module replaces this file. Public names agreed:
// Routine, RoutineHandle, RoutineScheduler::{Start, Stop, StopAllOwnedBy, StopAll, Run, ActiveCount}.

#include <cstddef>

namespace Engine
{
class Component;
struct Time;
class Routine;
class RoutineHandle;

class RoutineScheduler
{
public:
    RoutineScheduler();
    ~RoutineScheduler();
    // Resumes every routine whose wait is over (once per frame, after Update).
    void Run(const Time& time);
    // Stops (destroys) every routine started by this component.
    void StopAllOwnedBy(const Component& owner);
    void StopAll();
    std::size_t ActiveCount() const;
};
} // namespace Engine
