#pragma once

#include "game/combat/FxData.h"
#include "game/combat/FxEnum.h"

#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace SO
{
// The effect settings: element k describes the effect whose FxEnum value is
// k, so element 0 stands for None and the list is only ever appended to.
struct FxSettings
{
    std::vector<FxData> fxDatas;

    // The element of an effect, or nullptr when the list has none for it.
    const FxData* Find(FxEnum fx) const;

    static void Describe(Engine::TypeBuilder<FxSettings>& type);
};
} // namespace SO
