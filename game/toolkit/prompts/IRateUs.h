#pragma once

namespace Korrin::KorrinToolKit::Runtime
{
// Asks the player to rate the game.
class IRateUs
{
public:
    virtual ~IRateUs() = default;
    virtual void ShowRateUS() = 0;
};
} // namespace Korrin::KorrinToolKit::Runtime
