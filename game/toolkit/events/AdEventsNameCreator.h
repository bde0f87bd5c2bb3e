#pragma once

#include "game/toolkit/events/AdActionsEnum.h"
#include "game/toolkit/events/AdTypes.h"
#include "game/toolkit/events/GameLoopEnum.h"

#include <string>
#include <string_view>

namespace Korrin::KorrinToolKit::Runtime
{
// Builds bus event names from the enumerations, so owners and listeners never
// spell them by hand.
class AdEventsNameCreator
{
public:
    static std::string GetName(AdTypes type, AdActionsEnum action);
    static std::string GetName(GameLoopEnum step);

    static std::string_view ToString(AdTypes type);
    static std::string_view ToString(AdActionsEnum action);
    static std::string_view ToString(GameLoopEnum step);
};
} // namespace Korrin::KorrinToolKit::Runtime
