/*
 * Exposes an effect's prefab and pre-pool count to content under the field names below.
 */
#include "game/combat/FxData.h"

#include "engine/content/TypeRegistry.h"

namespace SO
{
void FxData::Describe(Engine::TypeBuilder<FxData>& type)
{
    type.Name("FxData")
        .Field("prefab", &FxData::prefab)
        .Field("pooledByDefaultCount", &FxData::pooledByDefaultCount);
}
} // namespace SO
