#pragma once

namespace Engine
{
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

// Eased progress for a linear progress t in [0, 1]. Every ease maps 0 to 0
// and 1 to 1; back and elastic overshoot in between.
float EvaluateEase(Ease ease, float t);
} // namespace Engine
