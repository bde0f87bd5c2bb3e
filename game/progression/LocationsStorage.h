#pragma once

#include "engine/content/FieldCodec.h"
#include "game/progression/Location.h"

#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace SO
{
// The locations in the order they are visited, and how many levels are
// played in each before the scenery changes.
struct LocationsStorage
{
    static void Describe(Engine::TypeBuilder<LocationsStorage>& type);

    int changeStep = 10;
    std::vector<Engine::TemplateRef<Controls::Location>> locations;
};
} // namespace SO
