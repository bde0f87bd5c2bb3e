#include "engine/core/Engine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"

#include <utility>

// Component's routine methods live with the routine module so that the scene
// module does not depend on how routines are scheduled.
namespace Engine
{
RoutineHandle Component::StartRoutine(Routine routine)
{
    return GetEngine().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle)
{
    GetEngine().Routines().Stop(handle);
}

void Component::StopAllRoutines()
{
    GetEngine().Routines().StopAllOwnedBy(*this);
}
} // namespace Engine
