/*
 * Keeps the process-wide table of layer names and translates between names, numbers and mask bits.
 * Lookups scan one shared array, and SetLayerName guards it so that built-in names stay fixed and
 * no non-empty name belongs to two layers.
 */
#include "engine/scene/Layers.h"

#include "engine/core/Log.h"

namespace Engine
{
namespace
{
using LayerNames = std::array<std::string, Layers::Count>;

LayerNames BuiltInNames()
{
    LayerNames names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

LayerNames& Names()
{
    // Built on first use, so it is ready even for callers that run during static initialisation.
    static LayerNames names = BuiltInNames();
    return names;
}

bool IsBuiltIn(int layer)
{
    return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5;
}
} // namespace

void LayerMask::AddNamed(std::string_view name)
{
    const int layer = Layers::NameToLayer(name);
    if (layer < 0)
    {
        Log::Warning("LayerMask::GetMask: there is no layer named \"{}\"", name);
        return;
    }
    // Layer 4 adds 16 and layer 5 adds 32, so "Water" and "UI" together give 48.
    value |= 1u << static_cast<unsigned>(layer);
}

int Layers::NameToLayer(std::string_view name)
{
    if (name.empty())
        return -1;
    const auto& names = Names();
    for (int i = 0; i < Count; ++i)
        if (names[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer)
{
    if (layer < 0 || layer >= Count)
        return {};
    // The view points into the table and is good only until that layer is renamed or the table is
    // reset.
    return Names()[static_cast<std::size_t>(layer)];
}

bool Layers::SetLayerName(int layer, std::string_view name)
{
    if (layer < 0 || layer >= Count)
    {
        Log::Error("Layers: layer {} is out of range 0..31", layer);
        return false;
    }
    if (IsBuiltIn(layer))
    {
        Log::Error("Layers: layer {} (\"{}\") is built in and cannot be renamed", layer, LayerToName(layer));
        return false;
    }
    // Giving a layer its own name again is allowed. An empty name finds no layer, so it can clear
    // several.
    const int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer)
    {
        Log::Error("Layers: the name \"{}\" is already used by layer {}", name, existing);
        return false;
    }
    Names()[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

void Layers::Reset()
{
    Names() = BuiltInNames();
}
} // namespace Engine
