#pragma once

#include "engine/content/FieldCodec.h"
#include "game/progression/LevelSetup.h"

#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace SO
{
// The level templates in play order; the game cycles through them endlessly.
struct LevelsData
{
    static void Describe(Engine::TypeBuilder<LevelsData>& type);

    std::vector<Engine::TemplateRef<Controls::LevelSetup>> levels;
};
} // namespace SO
