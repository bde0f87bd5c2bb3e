#pragma once

namespace Korrin::KorrinToolKit::Runtime
{
// Cadence of the rating request, in level ends.
struct RateUsSettings
{
    bool IsRateUsEnabled = true; // carried in the asset, not consulted
    int shouldShowRateUsEveryNLevels = 6;
};
} // namespace Korrin::KorrinToolKit::Runtime
