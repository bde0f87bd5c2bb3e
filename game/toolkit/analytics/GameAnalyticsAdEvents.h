#pragma once

#include "game/toolkit/events/AdTypes.h"

#include <string>

namespace Korrin::KorrinToolKit::Runtime
{
// Ad events sent to the game-analytics SDK. Not selected by the factory.
class GameAnalyticsAdEvents
{
public:
    void SendAdEvent(const std::string& action, AdTypes type, const std::string& placement);
};
} // namespace Korrin::KorrinToolKit::Runtime
