#pragma once

#include "game/toolkit/analytics/IAnalytics.h"
#include "game/toolkit/analytics/IDesignEvent.h"
#include "game/toolkit/core/WallClock.h"
#include "game/toolkit/events/EventsObserver.h"

#include <optional>

namespace Korrin::KorrinToolKit::Runtime
{
// Level reports for the game-analytics SDK: raises "Start", "Win" and "Fail"
// on the bus (pacing and prompts follow them), then sends the progression
// event with the level's numbers and, at its end, its time in whole seconds.
class GameAnalyticsEvents : public IAnalytics, public IDesignEvent
{
public:
    GameAnalyticsEvents();
    ~GameAnalyticsEvents() override;
    GameAnalyticsEvents(const GameAnalyticsEvents&) = delete;
    GameAnalyticsEvents& operator=(const GameAnalyticsEvents&) = delete;

    void SendLevelCompletedEvent() override;
    void SendLevelStartEvent(int levelNumber, int cycleNumber, int levelIndex,
                             const std::string& levelType) override;
    void SendLevelFailedEvent() override;
    void SendDesignEvent(const std::string& eventName, const Values& values) override;

    EventsObserver::RaiseCallback OnLevelStart;
    EventsObserver::RaiseCallback OnLevelFailed;
    EventsObserver::RaiseCallback OnLevelCompleted;

private:
    // Whole seconds since the last start; 0 when no level was started yet.
    int TimeForLevel() const;
    void SendLevelEnd(bool completed);

    int _levelNumber = 0;
    int _levelIndex = 0;
    int _cycleNumber = 0;
    std::string _levelType = "Regular";
    std::optional<WallTime> _startedLvlTime;
};
} // namespace Korrin::KorrinToolKit::Runtime
