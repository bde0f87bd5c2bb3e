#pragma once

#include "game/toolkit/events/AdTypes.h"

namespace Korrin::KorrinToolKit::Runtime
{
// Tells whether an ad of a kind is ready to show.
class IAdAvaliability
{
public:
    virtual ~IAdAvaliability() = default;
    virtual bool IsAdAvaliable(AdTypes type) const = 0;
};
} // namespace Korrin::KorrinToolKit::Runtime
