/*
 * Turns level reports into bus events and progression events for the game-analytics SDK. A level
 * start stores the level's numbers, type and start time; completion and failure carry no data, so
 * SendLevelEnd reports from that stored state. A start therefore has to come before the end it
 * belongs to. In both cases the bus listeners run before the SDK gets its event. Design events
 * take a separate path and use none of this state.
 */
#include "game/toolkit/analytics/GameAnalyticsEvents.h"

#include "game/toolkit/core/KorrinGamesLoger.h"
#include "game/toolkit/events/AdEventsNameCreator.h"
#include "sdk/GameAnalytics.h"

#include <fmt/format.h>

namespace Korrin::KorrinToolKit::Runtime
{
GameAnalyticsEvents::GameAnalyticsEvents()
{
    auto& bus = EventsObserver::Instance();
    OnLevelStart = bus.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::Start));
    OnLevelFailed = bus.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::Fail));
    OnLevelCompleted = bus.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::Win));
}

GameAnalyticsEvents::~GameAnalyticsEvents()
{
    auto& bus = EventsObserver::Instance();
    // A callback that came back empty marks a name this object does not remove, so another owner's
    // event stays on the bus.
    if (OnLevelStart)
        bus.RemoveEvent(AdEventsNameCreator::GetName(GameLoopEnum::Start));
    if (OnLevelFailed)
        bus.RemoveEvent(AdEventsNameCreator::GetName(GameLoopEnum::Fail));
    if (OnLevelCompleted)
        bus.RemoveEvent(AdEventsNameCreator::GetName(GameLoopEnum::Win));
}

int GameAnalyticsEvents::TimeForLevel() const
{
    // Before any start there is no level time to speak of (and a date of zero
    // would report centuries).
    if (!_startedLvlTime)
        return 0;
    return WallClock::WholeSecondsBetween(*_startedLvlTime, WallClock::Now());
}

void GameAnalyticsEvents::SendLevelStartEvent(int levelNumber, int cycleNumber, int levelIndex,
                                              const std::string& levelType)
{
    _levelNumber = levelNumber;
    _levelIndex = levelIndex;
    _cycleNumber = cycleNumber;
    _levelType = levelType;
    const auto level = std::to_string(levelNumber);
    if (OnLevelStart)
        OnLevelStart("LevelStart", level);
    // Taken after the bus listeners have returned, so time they spend handling the start does not
    // count towards the level.
    _startedLvlTime = WallClock::Now();
    Sdk::GameAnalytics::Instance().AddProgressionEvent(Sdk::GameAnalytics::ProgressionStatus::Start, "World",
                                                       level, "Phase",
                                                       {{"level_cycle_number", _cycleNumber},
                                                        {"level_number", _levelNumber},
                                                        {"level_position", _levelIndex},
                                                        {"level_type", _levelType}});
    KorrinGamesLoger::DebugLog(
        fmt::format("[GA] LevelStart event with level = {0} levelcycle = {1} levelIndex = {2} "
                    "LevelType = {3}",
                    _levelNumber, _cycleNumber, _levelIndex, _levelType));
}

void GameAnalyticsEvents::SendLevelCompletedEvent()
{
    SendLevelEnd(true);
}
void GameAnalyticsEvents::SendLevelFailedEvent()
{
    SendLevelEnd(false);
}

// Shared by completion and failure, which differ only in the bus event, the status and the label.
// The stored start time is not cleared, so a second end without a new start is again measured from
// the same start.
void GameAnalyticsEvents::SendLevelEnd(bool completed)
{
    const auto level = std::to_string(_levelNumber);
    // Both choices are members of the same type, so the reference binds to the chosen one without
    // copying the callback.
    const auto& raise = completed ? OnLevelCompleted : OnLevelFailed;
    if (raise)
        raise(completed ? "LevelComplete" : "LevelFail", level);
    Sdk::GameAnalytics::Instance().AddProgressionEvent(completed
                                                           ? Sdk::GameAnalytics::ProgressionStatus::Complete
                                                           : Sdk::GameAnalytics::ProgressionStatus::Fail,
                                                       "World", level, "Phase",
                                                       {{"level_cycle_number", _cycleNumber},
                                                        {"level_number", _levelNumber},
                                                        {"level_position", _levelIndex},
                                                        {"level_time", TimeForLevel()}});
    // TimeForLevel is read afresh here, so the logged time can be a second more than the one sent
    // if a second boundary falls between the two calls.
    KorrinGamesLoger::DebugLog(fmt::format("[GA] {0} event with level = {1} levelTime = {2} levelcycle = {3} "
                                           "levelIndex = {4} LevelType = {5}",
                                           completed ? "LevelComplete" : "LevelFail", _levelNumber,
                                           TimeForLevel(), _cycleNumber, _levelIndex, _levelType));
}

void GameAnalyticsEvents::SendDesignEvent(const std::string& eventName, const Values& values)
{
    // The values are copied entry by entry into the SDK's own field type; with no values the event
    // still goes out, with empty fields.
    Sdk::GameAnalytics::Fields fields;
    for (const auto& [key, value] : values)
        fields[key] = value;
    Sdk::GameAnalytics::Instance().AddDesignEvent(eventName, fields);
}
} // namespace Korrin::KorrinToolKit::Runtime
