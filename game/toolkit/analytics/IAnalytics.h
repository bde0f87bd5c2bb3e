/*
 * Pure interface for level reports: a start carries the level's numbers and type, while completion
 * and failure carry nothing, so an implementer that needs the level must remember it.
 */
#pragma once

#include <string>

namespace Korrin::KorrinToolKit::Runtime
{
// Receives the game's level reports.
class IAnalytics
{
public:
    virtual ~IAnalytics() = default;
    virtual void SendLevelCompletedEvent() = 0;
    virtual void SendLevelStartEvent(int levelNumber, int cycleNumber, int levelIndex,
                                     const std::string& levelType) = 0;
    virtual void SendLevelFailedEvent() = 0;
};
} // namespace Korrin::KorrinToolKit::Runtime
