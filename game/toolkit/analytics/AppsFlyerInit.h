#pragma once

#include "game/toolkit/ads/ISDKInit.h"

namespace Korrin::KorrinToolKit::Runtime
{
// Starts the attribution SDK with the developer key from the key file.
class AppsFlyerInit : public ISDKInit
{
public:
    void Initilize() override;
};
} // namespace Korrin::KorrinToolKit::Runtime
