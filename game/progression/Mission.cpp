/*
 * Registers a mission's fields; the missions system overwrites count and completed when it sets up
 * a level.
 */
#include "game/progression/Mission.h"

#include "engine/content/TypeRegistry.h"

namespace Controls
{
void Mission::Describe(Engine::TypeBuilder<Mission>& type)
{
    type.Name("Mission")
        .Field("botType", &Mission::botType)
        .Field("count", &Mission::count)
        .Field("completed", &Mission::completed);
}
} // namespace Controls
