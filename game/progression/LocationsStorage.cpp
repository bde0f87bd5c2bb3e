/*
 * Registers the location list and its change step, the two values the locations holder computes
 * with.
 */
#include "game/progression/LocationsStorage.h"

#include "engine/content/TypeRegistry.h"

namespace SO
{
void LocationsStorage::Describe(Engine::TypeBuilder<LocationsStorage>& type)
{
    type.Name("LocationsStorage")
        .Field("changeStep", &LocationsStorage::changeStep)
        .Field("locations", &LocationsStorage::locations);
}
} // namespace SO
