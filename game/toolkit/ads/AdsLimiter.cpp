/*
 * Paces interstitials by combining a first-ad gate with a cooldown. Settings fill the limits
 * first, then remote configuration may replace them, at set-up and again on each update callback.
 * Bus events feed the state the checks read: a level start sets the current level, and a closed ad
 * records its time and kind. In play-time mode, asking the gate also writes the accumulated time
 * to the preferences, so the check is not a pure read.
 */
#include "game/toolkit/ads/AdsLimiter.h"

#include "game/toolkit/core/DecimalText.h"
#include "game/toolkit/core/ToolkitPreferences.h"
#include "game/toolkit/events/AdEventsNameCreator.h"
#include "game/toolkit/events/EventsObserver.h"
#include "game/toolkit/remoteconfig/RemoteConfigsHandler.h"

#include <algorithm>
#include <chrono>
#include <climits>

namespace Korrin::KorrinToolKit::Runtime
{
namespace
{
const std::string& InterHidenName()
{
    static const std::string name = AdEventsNameCreator::GetName(AdTypes::Interstitial, AdActionsEnum::Hiden);
    return name;
}
const std::string& RewardedHidenName()
{
    static const std::string name = AdEventsNameCreator::GetName(AdTypes::Rewarded, AdActionsEnum::Hiden);
    return name;
}
const std::string& StartName()
{
    static const std::string name = AdEventsNameCreator::GetName(GameLoopEnum::Start);
    return name;
}

EventsObserver::Action OnInterHidenHandler(AdsLimiter* limiter)
{
    return EventsObserver::Action::Bind(limiter, &AdsLimiter::OnInterHiden);
}
EventsObserver::Action OnRewardedHidenHandler(AdsLimiter* limiter)
{
    return EventsObserver::Action::Bind(limiter, &AdsLimiter::OnRewardedHiden);
}
EventsObserver::Action OnLevelStartedHandler(AdsLimiter* limiter)
{
    return EventsObserver::Action::Bind(limiter, &AdsLimiter::OnLevelStarted);
}
} // namespace

// InitValues must precede Init: Init pulls the remote values at once, and settings copied
// afterwards would overwrite them.
void AdsLimiter::SetUp(RemoteConfigsHandler& handler, const AdsSettings& settings)
{
    InitValues(settings);
    InitEvents();
    Init(handler);
}

AdsLimiter::~AdsLimiter()
{
    // The flag is set only by this class's InitEvents, so an override that registers its own
    // handlers must also remove them.
    if (!_eventsRegistered)
        return;
    auto& bus = EventsObserver::Instance();
    // The actions are bound anew to the same object and methods as at registration, through the
    // same helpers, so both sides stay in step.
    bus.RemoveAction(InterHidenName(), OnInterHidenHandler(this));
    bus.RemoveAction(RewardedHidenName(), OnRewardedHidenHandler(this));
    bus.RemoveAction(StartName(), OnLevelStartedHandler(this));
}

void AdsLimiter::InitValues(const AdsSettings& settings)
{
    // The settings are not read yet, so the first cooldown counts from the
    // construction value: at start 30 seconds of it have already passed.
    const auto now = WallClock::Now();
    // With a configured cooldown of 45, the first interstitial has to wait 16 more seconds, as 46
    // is the first count above 45.
    _lastAdTime = now - std::chrono::seconds(_interstitialCD_aInter);
    _startUpTime = now;
    _useMinLevels = settings.useMinLevels;
    _minLevelToShowAd = settings.minLevelToShowAd;
    _minPlaytimeToShowAd = settings.minPlaytimeToShowAd;
    _interstitialCD_aInter = settings.interstitialCD_aInter;
    _interstitialCD_aRewarded = settings.interstitialCD_aRewarded;
}

void AdsLimiter::InitEvents()
{
    _eventsRegistered = true;
    auto& bus = EventsObserver::Instance();
    bus.RegisterAction(InterHidenName(), OnInterHidenHandler(this));
    bus.RegisterAction(RewardedHidenName(), OnRewardedHidenHandler(this));
    bus.RegisterAction(StartName(), OnLevelStartedHandler(this));
}

void AdsLimiter::Init(RemoteConfigsHandler& handler)
{
    _handler = &handler;
    handler.RegisterUpdate(
        [this, alive = std::weak_ptr<bool>(_alive)]
        {
            if (alive.lock())
                UpdateConfigs();
        });
    // Applies the values available now instead of waiting for the first update callback.
    UpdateConfigs();
}

void AdsLimiter::UpdateConfigs()
{
    if (!_handler)
        return;
    auto update = [this](const char* key, int& field)
    {
        // The current value goes along as the fallback, and text that does not parse leaves the
        // field unchanged.
        if (auto value = DecimalText::ParseInt(_handler->GetValue(key, std::to_string(field))))
            field = *value;
    };
    update("inters_cd", _interstitialCD_aInter);
    update("inters_cd_rv", _interstitialCD_aRewarded);
    update("inters_level", _minLevelToShowAd);
    update("inters_seconds", _minPlaytimeToShowAd);
    // Any parsed number other than 1 switches to the play-time gate.
    if (auto value = DecimalText::ParseInt(_handler->GetValue("inters_uselvls", _useMinLevels ? "1" : "0")))
        _useMinLevels = *value == 1;
}

int AdsLimiter::PlayedTime()
{
    auto& preferences = ToolkitPreferences::Current();
    const auto now = WallClock::Now();
    // A clock set back must not take play time away.
    const long long elapsed = std::max(0, WallClock::WholeSecondsBetween(_startUpTime, now));
    // Moving the start point makes each stretch count once: with 100 stored, a call after 25
    // seconds stores 125, and one 5 seconds later stores 130.
    _startUpTime = now;
    // The sum is made in long long and capped, so a huge stored total cannot overflow int.
    const long long total = std::min<long long>(INT_MAX, preferences.GetInt(PlayedTimeKey, 0) + elapsed);
    preferences.SetInt(PlayedTimeKey, static_cast<int>(total));
    return static_cast<int>(total);
}

bool AdsLimiter::IsFirstInterAvaliable()
{
    if (_useMinLevels)
        return _curLevel >= _minLevelToShowAd;
    return PlayedTime() >= _minPlaytimeToShowAd;
}

bool AdsLimiter::IsInterOffCD()
{
    const int cooldown = _lastAdIsInter ? _interstitialCD_aInter : _interstitialCD_aRewarded;
    const int elapsed = WallClock::WholeSecondsBetween(_lastAdTime, WallClock::Now());
    // Strictly greater: a cooldown of 30 still blocks at 30 whole seconds and ends at 31.
    return elapsed > cooldown;
}

bool AdsLimiter::CanShowInter()
{
    // The gate runs first, so in play-time mode the total is saved even while the cooldown still
    // blocks.
    return IsFirstInterAvaliable() && IsInterOffCD();
}

bool AdsLimiter::CanShowRW()
{
    return true;
}

void AdsLimiter::OnInterHiden(const std::string& /*label*/, const EventValue& /*value*/)
{
    _lastAdIsInter = true;
    _lastAdTime = WallClock::Now();
}

void AdsLimiter::OnRewardedHiden(const std::string& /*label*/, const EventValue& /*value*/)
{
    _lastAdIsInter = false;
    _lastAdTime = WallClock::Now();
}

void AdsLimiter::OnLevelStarted(const std::string& /*label*/, const EventValue& value)
{
    // A value that is not a number keeps the previous level. The level starts at 0 in each run, so
    // a minimum of 2 blocks until a start event reports 2 or more.
    if (auto level = DecimalText::ParseInt(value.ToString()))
        _curLevel = *level;
}
} // namespace Korrin::KorrinToolKit::Runtime
