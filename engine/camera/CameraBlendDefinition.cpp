/*
 * Turns the time since a blend began into the new camera's share of the view, shaped by the chosen
 * style.
 */
#include "engine/camera/CameraBlendDefinition.h"

#include "engine/content/TypeRegistry.h"

#include <algorithm>

namespace Engine
{
void Describe(EnumBuilder<CameraBlendStyle>& type)
{
    type.Name("CameraBlendStyle")
        .Value("Cut", CameraBlendStyle::Cut)
        .Value("EaseInOut", CameraBlendStyle::EaseInOut)
        .Value("EaseIn", CameraBlendStyle::EaseIn)
        .Value("EaseOut", CameraBlendStyle::EaseOut)
        .Value("Linear", CameraBlendStyle::Linear);
}

void CameraBlendDefinition::Describe(TypeBuilder<CameraBlendDefinition>& type)
{
    type.Name("CameraBlendDefinition")
        .Field("style", &CameraBlendDefinition::style)
        .Field("time", &CameraBlendDefinition::time);
}

float CameraBlendDefinition::Weight(float elapsed) const
{
    // Also keeps a zero or negative time out of the division below.
    if (IsCut())
        return 1.0f;
    float t = std::clamp(elapsed / time, 0.0f, 1.0f);
    // A quarter of the way through, EaseInOut gives 0.156, EaseIn 0.0625, EaseOut 0.4375 and
    // Linear 0.25; all of them start at 0 and end at 1.
    switch (style)
    {
    case CameraBlendStyle::EaseInOut:
        return t * t * (3.0f - 2.0f * t);
    case CameraBlendStyle::EaseIn:
        return t * t;
    case CameraBlendStyle::EaseOut:
        return t * (2.0f - t);
    case CameraBlendStyle::Linear:
    case CameraBlendStyle::Cut:
        break;
    }
    return t;
}
} // namespace Engine
