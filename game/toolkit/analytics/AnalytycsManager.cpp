/*
 * Passes level reports and design events straight to the two implementations given at
 * construction, and works out the cycle number. The implementations are held by reference, so both
 * must outlive this object.
 */
#include "game/toolkit/analytics/AnalytycsManager.h"

namespace Korrin::KorrinToolKit::Runtime
{
AnalytycsManager::AnalytycsManager(IAnalytics& analyticsImplementation,
                                   IDesignEvent& designEventsImplementation)
    : _analyticsImplementation(analyticsImplementation),
      _designEventsImplementation(designEventsImplementation)
{
}

void AnalytycsManager::SendLevelStart(int levelNumber, int cycleNumber, int levelIndex,
                                      const std::string& levelType)
{
    _analyticsImplementation.SendLevelStartEvent(levelNumber, cycleNumber, levelIndex, levelType);
}

// Carries no level data, so the implementation has to remember it from the preceding level start.
void AnalytycsManager::SendLevelCompleted()
{
    _analyticsImplementation.SendLevelCompletedEvent();
}
void AnalytycsManager::SendLevelFailed()
{
    _analyticsImplementation.SendLevelFailedEvent();
}

void AnalytycsManager::SendDesignEvent(const std::string& eventName, const IDesignEvent::Values& values)
{
    _designEventsImplementation.SendDesignEvent(eventName, values);
}

int AnalytycsManager::CycleNumber(int levelNumber, int levelsInList)
{
    if (levelsInList <= 0)
        return 1;
    // Subtracting 1 keeps the last level of a list in its own cycle. With 10 levels, level 10
    // gives 9 / 10 + 1 = 1 and level 11 gives 10 / 10 + 1 = 2.
    return (levelNumber - 1) / levelsInList + 1;
}
} // namespace Korrin::KorrinToolKit::Runtime
