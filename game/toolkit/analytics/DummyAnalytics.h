#pragma once

#include "game/toolkit/analytics/IAnalytics.h"
#include "game/toolkit/events/EventsObserver.h"

namespace Korrin::KorrinToolKit::Runtime
{
// Level reports without an analytics SDK: it only logs and raises the level
// events. Not selected by the factory.
class DummyAnalytics : public IAnalytics
{
public:
    DummyAnalytics();
    void SendLevelCompletedEvent() override;
    void SendLevelStartEvent(int levelNumber, int cycleNumber, int levelIndex,
                             const std::string& levelType) override;
    void SendLevelFailedEvent() override;

private:
    int _levelNumber = 0;
    EventsObserver::RaiseCallback _onStart;
    EventsObserver::RaiseCallback _onWin;
    EventsObserver::RaiseCallback _onFail;
};
} // namespace Korrin::KorrinToolKit::Runtime
