/*
 * Turns level reports into events on the shared bus. The constructor adds the start, fail and win
 * events and keeps the raising callbacks; each report then calls its own callback with a label and
 * the level number as text. Only a start brings the number, so it must come before the completion
 * or failure it belongs to.
 */
#include "game/toolkit/analytics/SorvikAnalytics.h"

#include "game/toolkit/events/AdEventsNameCreator.h"

namespace Korrin::KorrinToolKit::Runtime
{
SorvikAnalytics::SorvikAnalytics()
{
    auto& bus = EventsObserver::Instance();
    // AddEvent returns an empty callback when the name is already taken, which is why each report
    // tests its callback before calling it.
    _onStart = bus.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::Start));
    _onFail = bus.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::Fail));
    _onWin = bus.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::Win));
}

void SorvikAnalytics::SendLevelStartEvent(int levelNumber, int /*cycleNumber*/, int /*levelIndex*/,
                                          const std::string& /*levelType*/)
{
    // Stored even when nothing can be raised. After a start with 7, a win raises "LevelWin" with
    // "7".
    _levelNumber = levelNumber;
    if (_onStart)
        _onStart("LevelStart", std::to_string(levelNumber));
}

void SorvikAnalytics::SendLevelCompletedEvent()
{
    if (_onWin)
        _onWin("LevelWin", std::to_string(_levelNumber));
}

void SorvikAnalytics::SendLevelFailedEvent()
{
    if (_onFail)
        _onFail("LevelFail", std::to_string(_levelNumber));
}
} // namespace Korrin::KorrinToolKit::Runtime
