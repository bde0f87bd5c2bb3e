#pragma once

namespace Engine
{
template <typename E> struct EnumBuilder;

// The shape of a blend between two cameras.
enum class CameraBlendStyle
{
    Cut,
    EaseInOut,
    EaseIn,
    EaseOut,
    Linear,
};
void Describe(EnumBuilder<CameraBlendStyle>& type);

template <typename T> struct TypeBuilder;

// How the brain moves from one live camera to the next: a style and a duration.
struct CameraBlendDefinition
{
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f; // seconds

    static void Describe(TypeBuilder<CameraBlendDefinition>& type);

    // Blend weight of the new camera after `elapsed` seconds, in [0, 1].
    float Weight(float elapsed) const;
    // A cut, or a blend with nothing to do.
    bool IsCut() const { return style == CameraBlendStyle::Cut || time <= 0.0f; }
};
} // namespace Engine
