#pragma once

// The game's shared helpers live in these namespaces, by the role the design
// gives them: general helpers (MathHelper, SceneObjectHelper,
// RandomDirectionExtension, SceneSingleton, PoolSystem) in `Helpers`, fixed
// values (Constants) in `StaticData`, and the number display of the in-house
// utilities module (FloatToUiExtension) in `Module::Utils`.
namespace Helpers
{
// Linear mapping between a value in [min, max] and its fraction, and the
// two-decimal rounding of amounts. Nothing here clamps.
class MathHelper
{
public:
    // (value - min) / (max - min); 0 for an empty range, which has no fraction.
    static float GetPercentageByValue(float value, float min, float max);
    // (max - min) * percentage + min.
    static float GetValueByPercentage(float percentage, float min, float max);
    // value * 100 rounded to whole (halves to even), divided by 100.
    static float TwoPointDecimal(float value);
    // Nearest whole number, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static float RoundHalfToEven(float value);
};
} // namespace Helpers
