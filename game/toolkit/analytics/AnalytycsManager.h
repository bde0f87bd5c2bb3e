#pragma once

#include "game/toolkit/analytics/IAnalytics.h"
#include "game/toolkit/analytics/IDesignEvent.h"

namespace Korrin::KorrinToolKit::Runtime
{
// What the game reports to analytics: level start, completion and failure,
// and design events, forwarded to the implementations the toolkit chose.
class AnalytycsManager
{
public:
    AnalytycsManager(IAnalytics& analyticsImplementation, IDesignEvent& designEventsImplementation);

    void SendLevelStart(int levelNumber, int cycleNumber, int levelIndex, const std::string& levelType);
    void SendLevelCompleted();
    void SendLevelFailed();
    void SendDesignEvent(const std::string& eventName, const IDesignEvent::Values& values);

    // How many times the level list has been started over at `levelNumber`
    // (1-based), as the level start reports it; 1 for an empty list.
    static int CycleNumber(int levelNumber, int levelsInList);

private:
    IAnalytics& _analyticsImplementation;
    IDesignEvent& _designEventsImplementation;
};
} // namespace Korrin::KorrinToolKit::Runtime
