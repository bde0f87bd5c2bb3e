#pragma once

#include <string>

namespace Sdk
{
// What the ad-mediation stand-in tells about one ad: who served it, where it
// was shown and what it earned.
struct AdInfo
{
    std::string adUnitIdentifier;
    std::string adFormat; // "INTER", "REWARDED", "BANNER", "MREC"
    std::string networkName;
    std::string placement;
    double revenue = 0.0; // USD
};
} // namespace Sdk
