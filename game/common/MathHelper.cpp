/*
 * Stateless float helpers for range mapping and rounding; the two mappings undo each other, apart
 * from float error, when the range is not empty.
 */
#include "game/common/MathHelper.h"

#include "engine/core/Log.h"

#include <cmath>

namespace Helpers
{
float MathHelper::GetPercentageByValue(float value, float min, float max)
{
    if (max == min)
    {
        // Dividing by zero would hand NaN or infinity to bars and labels.
        Engine::Log::Warning("MathHelper: no percentage of {} in the empty range [{}, {}]; using 0", value,
                             min, max);
        return 0.0f;
    }
    // A reversed range works too: 5 between 10 and 0 gives -5 / -10 = 0.5.
    return (value - min) / (max - min);
}

float MathHelper::GetValueByPercentage(float percentage, float min, float max)
{
    return (max - min) * percentage + min;
}

float MathHelper::TwoPointDecimal(float value)
{
    const float scaled = value * 100.0f;
    return RoundHalfToEven(scaled) / 100.0f;
}

float MathHelper::RoundHalfToEven(float value)
{
    const float rounded = std::round(value); // halves away from zero
    // Only exact halves take this path: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 *
    // round(1.75) = 4.
    if (std::fabs(value - std::trunc(value)) == 0.5f)
        return 2.0f * std::round(value / 2.0f);
    return rounded;
}
} // namespace Helpers
