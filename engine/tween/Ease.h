/*
 * Maps linear progress to eased progress with closed-form curves picked by one switch over a
 * one-byte enum. The out shapes of bounce and elastic live in two helpers; their in versions
 * mirror them as 1 - f(1 - t), and in-out bounce joins two half-size copies at t = 0.5. Nothing
 * here keeps state, and most curves do not clamp t, so callers keep it in range.
 */
#pragma once

#include <cmath>
#include <numbers>

namespace Engine
{
template <typename E> struct EnumBuilder;

// Shape of a tween's progress over time. Out-quad is every tween's default.
enum class Ease : unsigned char
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
};
// Content names an ease by its enumerator ("OutBack").
void Describe(EnumBuilder<Ease>& type);

// Shapes shared by several eases.
namespace EaseDetail
{
inline constexpr float Pi = std::numbers::pi_v<float>;
// The usual overshoot of back eases (about 10 %).
inline constexpr float BackOvershoot = 1.70158f;

// Four parabolas of equal curvature. n equals d * d, so the first reaches exactly 1 at t = 1 / d.
// For t = 0.5 the second applies: 0.5 - 0.5455 = -0.0455, giving 0.0156 + 0.75 = 0.7656.
inline float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d)
    {
        // Recentres t on the middle of this arc. Half its width adds 0.25 to the 0.75 floor, so it
        // meets its neighbours at 1; the later arcs work the same way.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

inline float OutElastic(float t)
{
    // The ends are pinned because the formula gives about 1.0005 at t = 1, not 1.
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    constexpr float period = 2.0f * Pi / 3.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * period) + 1.0f;
}
} // namespace EaseDetail

// Eased progress for a linear progress t in [0, 1]. Every ease maps 0 to 0
// and 1 to 1; back and elastic overshoot in between. Inline because every
// tween evaluates it every frame.
inline float EvaluateEase(Ease ease, float t)
{
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * EaseDetail::Pi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * EaseDetail::Pi * 0.5f);
    case Ease::InOutSine:
        return -0.5f * (std::cos(EaseDetail::Pi * t) - 1.0f);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
    {
        float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::InOutCubic:
    {
        if (t < 0.5f)
            return 4.0f * t * t * t;
        float u = 1.0f - t;
        return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InBack:
        // Negative until t is about 0.63 (1.70158 / 2.70158), which is the pull backwards.
        return t * t * ((EaseDetail::BackOvershoot + 1.0f) * t - EaseDetail::BackOvershoot);
    case Ease::OutBack:
    {
        float u = t - 1.0f;
        return u * u * ((EaseDetail::BackOvershoot + 1.0f) * u + EaseDetail::BackOvershoot) + 1.0f;
    }
    case Ease::InOutBack:
    {
        // Each half is scaled by 0.5, so the overshoot constant is enlarged. Both halves give 0.5
        // at t = 0.5.
        constexpr float s = EaseDetail::BackOvershoot * 1.525f;
        if (t < 0.5f)
        {
            float u = 2.0f * t;
            return 0.5f * (u * u * ((s + 1.0f) * u - s));
        }
        float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::InBounce:
        return 1.0f - EaseDetail::OutBounce(1.0f - t);
    case Ease::OutBounce:
        return EaseDetail::OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - EaseDetail::OutBounce(1.0f - 2.0f * t))
                        : 0.5f * (1.0f + EaseDetail::OutBounce(2.0f * t - 1.0f));
    case Ease::InElastic:
        return 1.0f - EaseDetail::OutElastic(1.0f - t);
    case Ease::OutElastic:
        return EaseDetail::OutElastic(t);
    }
    // Reached only by a value that matches no enumerator; it then acts as linear.
    return t;
}
} // namespace Engine
