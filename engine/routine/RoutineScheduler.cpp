#include "engine/routine/RoutineScheduler.h"

// PLACEHOLDER: replaced by the routine module.
namespace Engine
{
RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() = default;
void RoutineScheduler::Run(const Time&) {}
void RoutineScheduler::StopAllOwnedBy(const Component&) {}
void RoutineScheduler::StopAll() {}
std::size_t RoutineScheduler::ActiveCount() const { return 0; }
} // namespace Engine
