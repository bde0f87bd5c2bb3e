/*
 * Formats an amount by dividing it down to below 1000 and letting the number of divisions pick the
 * suffix.
 */
#include "game/common/FloatToUiExtension.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

#include <cmath>

namespace Module::Utils
{
namespace
{
constexpr const char* Suffixes[] = {"", "K", "M", "B", "T"};
constexpr int LargestSuffix = 4;
} // namespace

std::string FloatToUiExtension::ToUiFormat(float value)
{
    // NaN fails every comparison below, so it would pass through unreported.
    if (std::isnan(value))
    {
        Engine::Log::Error("ToUiFormat: the value is not a number");
        return "NaN";
    }
    // Negative values all end here and get no suffix.
    if (value < 1000.0f)
    {
        const int decimals = value > 0.0f && value < 1.0f ? 1 : 0;
        return Engine::NumberText::Fixed(value, decimals);
    }

    const float original = value;
    int divisions = 0;
    // 1500000 becomes 1500, then 1.5 after two divisions, giving "1.5M". The bound on divisions
    // also ends the loop for infinity.
    while (value >= 1000.0f && divisions <= LargestSuffix)
    {
        value /= 1000.0f;
        ++divisions;
    }
    if (divisions > LargestSuffix)
    {
        Engine::Log::Error("ToUiFormat: {} is too large for the suffixes K, M, B and T", original);
        if (std::isinf(original))
            return "Infinity";
        // Shown in T all the same, so the player sees an amount and not a blank.
        value = original;
        // The loop divided five times, so 1.5e15 had shrunk to 1.5; four divisions from the
        // original give 1500.
        for (int i = 0; i < LargestSuffix; ++i)
            value /= 1000.0f;
        divisions = LargestSuffix;
    }
    return Engine::NumberText::UpToDecimals(value, 2) + Suffixes[divisions];
}
} // namespace Module::Utils
