/*
 * Looks up the blend for a pair of camera names in one pass over the list, remembering wildcard
 * matches as fallbacks while it searches for an exact one.
 */
#include "engine/camera/CameraBlendSettings.h"

#include "engine/content/TypeRegistry.h"

namespace Engine
{
void CameraBlendSettings::CustomBlend::Describe(TypeBuilder<CustomBlend>& type)
{
    type.Name("CustomBlend")
        .Field("from", &CustomBlend::from)
        .Field("to", &CustomBlend::to)
        .Field("blend", &CustomBlend::blend);
}

void CameraBlendSettings::Describe(TypeBuilder<CameraBlendSettings>& type)
{
    type.Name("CameraBlendSettings").Field("customBlends", &CameraBlendSettings::customBlends);
}

const CameraBlendDefinition* CameraBlendSettings::Find(std::string_view from, std::string_view to) const
{
    const CameraBlendDefinition* anyToMe = nullptr;
    const CameraBlendDefinition* meToAny = nullptr;
    const CameraBlendDefinition* anyToAny = nullptr;
    for (const CustomBlend& entry : customBlends)
    {
        // An exact pair wins at once, even when it is listed after wildcards that also match.
        if (entry.from == from && entry.to == to)
            return &entry.blend;
        if (entry.from == AnyCamera)
        {
            // The null checks make the first entry of each kind win, so list order decides between
            // duplicates.
            if (entry.to == to && !anyToMe)
                anyToMe = &entry.blend;
            else if (entry.to == AnyCamera && !anyToAny)
                anyToAny = &entry.blend;
        }
        else if (entry.to == AnyCamera && entry.from == from && !meToAny)
            meToAny = &entry.blend;
    }
    if (anyToMe)
        return anyToMe;
    if (meToAny)
        return meToAny;
    // The pointer leads into customBlends, so adding or removing entries can leave it dangling;
    // copy the blend to keep it.
    return anyToAny;
}
} // namespace Engine
