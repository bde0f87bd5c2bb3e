#pragma once

#include <string>

namespace Module::Utils
{
// The counter format of money and rewards: whole numbers below 1000, then
// thousands with a suffix ("1.5K", "1.23M", "2B").
class FloatToUiExtension
{
public:
    // Below 1000: no decimals, one decimal strictly between 0 and 1. From 1000:
    // divided by 1000 until below 1000, at most two decimals, then "K", "M",
    // "B" or "T" by the number of divisions. 1000T and more has no suffix: it
    // is reported and shown in T ("1500T"); NaN is reported and shown as "NaN".
    static std::string ToUiFormat(float value);
};
} // namespace Module::Utils
