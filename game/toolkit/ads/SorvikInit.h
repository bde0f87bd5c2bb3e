#pragma once

#include "game/toolkit/ads/IBannerAd.h"
#include "game/toolkit/ads/ISDKInit.h"

namespace Korrin::KorrinToolKit::Runtime
{
// Stub start-up of the second ad network; it starts nothing.
class SorvikInit : public ISDKInit, public IBannerAd
{
public:
    void Initilize() override {}
    void ShowBanner() override;
    void HideBanner() override;
};
} // namespace Korrin::KorrinToolKit::Runtime
