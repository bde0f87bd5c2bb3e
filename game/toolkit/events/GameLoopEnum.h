#pragma once

namespace Korrin::KorrinToolKit::Runtime
{
// Steps of the game loop and the prompts; the identifier is the bus event's name.
enum class GameLoopEnum
{
    Start = 0,
    Win = 1,
    Fail = 2,
    Init = 3,
    SubscriptionClosed = 4,
    SubscriptionShow = 5,
};
} // namespace Korrin::KorrinToolKit::Runtime
