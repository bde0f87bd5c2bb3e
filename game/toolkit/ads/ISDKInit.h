#pragma once

namespace Korrin::KorrinToolKit::Runtime
{
// Starts one outside SDK during the toolkit's start-up.
class ISDKInit
{
public:
    virtual ~ISDKInit() = default;
    virtual void Initilize() = 0;
};
} // namespace Korrin::KorrinToolKit::Runtime
