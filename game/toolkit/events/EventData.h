#pragma once

#include <vector>

namespace Korrin::KorrinToolKit::Runtime
{
// One event of the bus: its listeners in registration order and the raising
// callback handed to the owner when the event was added.
template <typename Handler, typename RaiseCallback> struct EventData
{
    std::vector<Handler> registredActions;
    RaiseCallback connectionCallBack;
};
} // namespace Korrin::KorrinToolKit::Runtime
