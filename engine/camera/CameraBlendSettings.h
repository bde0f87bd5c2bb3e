#pragma once

#include "engine/camera/CameraBlendDefinition.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;

// A data asset of blends between particular cameras, matched by the names
// of the virtual cameras' scene objects. The game may change its entries at
// run time (in memory only); every brain using the asset sees the change.
class CameraBlendSettings
{
public:
    // Matches every camera on its side of a custom blend.
    static constexpr std::string_view AnyCamera = "**ANY CAMERA**";

    struct CustomBlend
    {
        std::string from;
        std::string to;
        CameraBlendDefinition blend;

        static void Describe(TypeBuilder<CustomBlend>& type);
    };

    std::vector<CustomBlend> customBlends;

    static void Describe(TypeBuilder<CameraBlendSettings>& type);

    // The blend from one camera to another: an exact entry first, then one from
    // any camera to `to`, then one from `from` to any camera, then any to any;
    // nullptr when none applies (the brain then uses its default).
    const CameraBlendDefinition* Find(std::string_view from, std::string_view to) const;
};
} // namespace Engine
