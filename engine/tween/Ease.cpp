/*
 * Turns linear tween progress into eased progress with one closed formula per curve, keeping no
 * state between calls. The bounce and elastic curves are written once in their "out" form; the
 * "in" forms mirror them as 1 - Out(1 - t), and the in-out bounce joins two half-size copies.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Engine
{
namespace
{
constexpr float Pi = std::numbers::pi_v<float>;
// The usual overshoot of back eases (about 10 %).
constexpr float BackOvershoot = 1.70158f;

// Four parabolas of falling depth, which meet at height 1 because n equals d squared. For example,
// the second arc is centred on 1.5 / d, and at its edges it adds n * (0.5 / d)^2 = 0.25 to its low
// point of 0.75.
float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d)
    {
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

float OutElastic(float t)
{
    // The ends are returned exactly because the decaying sine has not quite died out at t = 1,
    // where it would give about 1.0005.
    if (t <= 0.0f || t >= 1.0f)
        return t <= 0.0f ? 0.0f : 1.0f;
    constexpr float period = 2.0f * Pi / 3.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * period) + 1.0f;
}
} // namespace

float EvaluateEase(Ease ease, float t)
{
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * Pi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * Pi * 0.5f);
    case Ease::InOutSine:
        return -0.5f * (std::cos(Pi * t) - 1.0f);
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
        // Dips below 0 until t is about 0.63, where the bracket changes sign.
        return t * t * ((BackOvershoot + 1.0f) * t - BackOvershoot);
    case Ease::OutBack:
    {
        float u = t - 1.0f;
        return u * u * ((BackOvershoot + 1.0f) * u + BackOvershoot) + 1.0f;
    }
    case Ease::InOutBack:
    {
        constexpr float s = BackOvershoot * 1.525f;
        if (t < 0.5f)
        {
            float u = 2.0f * t;
            return 0.5f * (u * u * ((s + 1.0f) * u - s));
        }
        float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                        : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    case Ease::InElastic:
        return 1.0f - OutElastic(1.0f - t);
    case Ease::OutElastic:
        return OutElastic(t);
    }
    return t;
}
} // namespace Engine
