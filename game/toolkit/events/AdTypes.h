#pragma once

namespace Korrin::KorrinToolKit::Runtime
{
// Kinds of advertisement; the identifier starts the bus event's name.
enum class AdTypes
{
    Banner = 0,
    Interstitial = 1,
    Rewarded = 2,
};
} // namespace Korrin::KorrinToolKit::Runtime
