#pragma once

#include "game/toolkit/ads/ISDKInit.h"

namespace Korrin::KorrinToolKit::Runtime
{
// Stub start-up of the subscription provider above; does nothing.
class WelkaInit : public ISDKInit
{
public:
    void Initilize() override {}
};
} // namespace Korrin::KorrinToolKit::Runtime
