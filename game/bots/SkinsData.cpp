/*
 * Registers the skin list under the field name that content uses.
 */
#include "game/bots/SkinsData.h"

#include "engine/content/TypeRegistry.h"

namespace SO
{
void SkinsData::Describe(Engine::TypeBuilder<SkinsData>& type)
{
    type.Name("SkinsData").Field("characters", &SkinsData::characters);
}
} // namespace SO
