#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{
// A set of layers as a bit mask: bit n stands for layer n.
struct LayerMask
{
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}

    constexpr bool Contains(int layer) const
    {
        return layer >= 0 && layer < 32 && (value & (1u << static_cast<unsigned>(layer))) != 0;
    }
    static constexpr LayerMask All() { return LayerMask{0xFFFFFFFFu}; }
    static constexpr LayerMask None() { return LayerMask{0u}; }
    static constexpr LayerMask FromLayer(int layer)
    {
        return layer >= 0 && layer < 32 ? LayerMask{1u << static_cast<unsigned>(layer)} : LayerMask{};
    }

    // The mask of the named layers; an unknown name is reported and left out.
    template <typename... Names> static LayerMask GetMask(const Names&... names)
    {
        LayerMask mask;
        (mask.AddNamed(std::string_view(names)), ...);
        return mask;
    }

    friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return LayerMask{a.value | b.value}; }
    friend constexpr LayerMask operator&(LayerMask a, LayerMask b) { return LayerMask{a.value & b.value}; }
    friend constexpr LayerMask operator~(LayerMask a) { return LayerMask{~a.value}; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;

private:
    void AddNamed(std::string_view name);
};

// The project's 32 named layers, shared by the whole process like any other
// project setting. Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water" and 5 "UI" are built in; content names the rest.
class Layers
{
public:
    static constexpr int Count = 32;

    // The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    // The layer's name, or "" for an unnamed or out-of-range layer.
    static std::string_view LayerToName(int layer);
    // Names a user layer (6..31, or 3). Returns false, after logging why, when
    // the layer is built in, out of range, or the name is taken by another layer.
    static bool SetLayerName(int layer, std::string_view name);
    // Back to the built-in names only (tests).
    static void Reset();
};
} // namespace Engine
