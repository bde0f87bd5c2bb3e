/*
 * Counts level ends heard on the bus, wins and failures alike, and asks for a rating at each
 * multiple of the interval unless the subscription window is due at that count. The window's
 * interval is the static one in SubscriptionsManager, but the count is this object's own, so the
 * two agree only while both managers have heard the same level ends.
 */
#include "game/toolkit/prompts/RateUsManager.h"

#include "game/toolkit/events/AdEventsNameCreator.h"
#include "game/toolkit/events/EventsObserver.h"
#include "game/toolkit/prompts/SubscriptionsManager.h"

namespace Korrin::KorrinToolKit::Runtime
{
namespace
{
EventsObserver::Action Handler(RateUsManager* manager)
{
    return EventsObserver::Action::Bind(manager, &RateUsManager::ShowRateUs);
}
} // namespace

RateUsManager::RateUsManager(IRateUs& implementation, const RateUsSettings& settings)
    : _rateUsImplementation(implementation)
{
    _shouldShowEveryN = settings.shouldShowRateUsEveryNLevels;
    auto& bus = EventsObserver::Instance();
    bus.RegisterAction(AdEventsNameCreator::GetName(GameLoopEnum::Win), Handler(this));
    bus.RegisterAction(AdEventsNameCreator::GetName(GameLoopEnum::Fail), Handler(this));
}

RateUsManager::~RateUsManager()
{
    auto& bus = EventsObserver::Instance();
    bus.RemoveAction(AdEventsNameCreator::GetName(GameLoopEnum::Win), Handler(this));
    bus.RemoveAction(AdEventsNameCreator::GetName(GameLoopEnum::Fail), Handler(this));
}

void RateUsManager::ShowRateUs(const std::string& /*label*/, const EventValue& /*value*/)
{
    ++_playedLvls;
    // An interval of 0 turns the request off and must be tested before the modulo.
    if (_shouldShowEveryN == 0 || _playedLvls % _shouldShowEveryN != 0)
        return;
    // With intervals of 6 here and 5 for the window, counts 6, 12, 18 and 24 ask, while 30 is left
    // to the window.
    if (SubscriptionsManager::CanShowSubscription(_playedLvls))
        return;
    _rateUsImplementation.ShowRateUS();
}
} // namespace Korrin::KorrinToolKit::Runtime
