/*
 * Finds an effect's data by using its enum value as the list index.
 */
#include "game/combat/FxSettings.h"

#include "engine/content/TypeRegistry.h"

#include <cstddef>

namespace SO
{
void FxSettings::Describe(Engine::TypeBuilder<FxSettings>& type)
{
    type.Name("FxSettings").Field("fxDatas", &FxSettings::fxDatas);
}

const FxData* FxSettings::Find(FxEnum fx) const
{
    const auto index = static_cast<std::size_t>(fx);
    // With three elements, RocketLaunch (2) gives the last one and RocketExplosion (3) gives
    // nullptr.
    if (static_cast<int>(fx) < 0 || index >= fxDatas.size())
        return nullptr;
    return &fxDatas[index];
}
} // namespace SO
