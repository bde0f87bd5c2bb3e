#pragma once

namespace Korrin::KorrinToolKit::Runtime
{
// What happened to an advertisement; the identifier ends the bus event's name.
enum class AdActionsEnum
{
    Undefined = 0,
    Clicked = 1,
    Shown = 2,
    Failed = 3,
    RewardRecieved = 4,
    Request = 5,
    Loaded = 6,
    Hiden = 7,
};
} // namespace Korrin::KorrinToolKit::Runtime
