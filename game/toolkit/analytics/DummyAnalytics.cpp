/*
 * Reports levels to the debug log and the event bus only. The constructor registers the start,
 * fail and win events, and each send method logs first and then raises its event. The level number
 * given at the start is kept for the completed and failed reports, which receive none.
 */
#include "game/toolkit/analytics/DummyAnalytics.h"

#include "game/toolkit/core/KorrinGamesLoger.h"
#include "game/toolkit/events/AdEventsNameCreator.h"

namespace Korrin::KorrinToolKit::Runtime
{
DummyAnalytics::DummyAnalytics()
{
    auto& bus = EventsObserver::Instance();
    _onStart = bus.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::Start));
    _onFail = bus.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::Fail));
    _onWin = bus.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::Win));
}

void DummyAnalytics::SendLevelStartEvent(int levelNumber, int /*cycleNumber*/, int /*levelIndex*/,
                                         const std::string& /*levelType*/)
{
    // Until the first start the number is 0, so an early completion is logged as "LevelWin 0".
    _levelNumber = levelNumber;
    KorrinGamesLoger::DebugLog("[DummyAnalytics] LevelStart " + std::to_string(levelNumber));
    // The callback can be empty, in which case only the log line is written. The level number
    // travels as text.
    if (_onStart)
        _onStart("LevelStart", std::to_string(levelNumber));
}

void DummyAnalytics::SendLevelCompletedEvent()
{
    KorrinGamesLoger::DebugLog("[DummyAnalytics] LevelWin " + std::to_string(_levelNumber));
    if (_onWin)
        _onWin("LevelWin", std::to_string(_levelNumber));
}

void DummyAnalytics::SendLevelFailedEvent()
{
    KorrinGamesLoger::DebugLog("[DummyAnalytics] LevelFail " + std::to_string(_levelNumber));
    if (_onFail)
        _onFail("LevelFail", std::to_string(_levelNumber));
}
} // namespace Korrin::KorrinToolKit::Runtime
