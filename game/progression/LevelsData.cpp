/*
 * Binds the level list to its field name in the type registry.
 */
#include "game/progression/LevelsData.h"

#include "engine/content/TypeRegistry.h"

namespace SO
{
void LevelsData::Describe(Engine::TypeBuilder<LevelsData>& type)
{
    type.Name("LevelsData").Field("levels", &LevelsData::levels);
}
} // namespace SO
