#pragma once

#include <string>

namespace Korrin::KorrinToolKit::Runtime
{
// Shows interstitials for the ad manager.
class IInterstial
{
public:
    virtual ~IInterstial() = default;
    virtual void ShowInterstitial(const std::string& placementID) = 0;
};
} // namespace Korrin::KorrinToolKit::Runtime
