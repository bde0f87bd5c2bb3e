/*
 * Counts wins and failures from the bus and opens the subscription window at each multiple of the
 * interval. The interval is static, so a newly built manager replaces it for everyone who calls
 * CanShowSubscription, while the level count belongs to the object. The implementation is held by
 * reference and must outlive the manager.
 */
#include "game/toolkit/prompts/SubscriptionsManager.h"

#include "game/toolkit/events/AdEventsNameCreator.h"
#include "game/toolkit/events/EventsObserver.h"

namespace Korrin::KorrinToolKit::Runtime
{
namespace
{
EventsObserver::Action Handler(SubscriptionsManager* manager)
{
    return EventsObserver::Action::Bind(manager, &SubscriptionsManager::AutoSubscription);
}
} // namespace

SubscriptionsManager::SubscriptionsManager(ISubscription& implementation,
                                           const SubscriptionSettings& settings)
    : _subscriptionImpl(implementation)
{
    auto& bus = EventsObserver::Instance();
    bus.RegisterAction(AdEventsNameCreator::GetName(GameLoopEnum::Win), Handler(this));
    bus.RegisterAction(AdEventsNameCreator::GetName(GameLoopEnum::Fail), Handler(this));
    _SubscriptionEvery = settings.showSubscriptionEvery;
}

SubscriptionsManager::~SubscriptionsManager()
{
    auto& bus = EventsObserver::Instance();
    bus.RemoveAction(AdEventsNameCreator::GetName(GameLoopEnum::Win), Handler(this));
    bus.RemoveAction(AdEventsNameCreator::GetName(GameLoopEnum::Fail), Handler(this));
}

bool SubscriptionsManager::CanShowSubscription(int level)
{
    // Keeps the modulo from dividing by zero. AutoSubscription counts up before it asks, so its
    // first level is 1 and an interval of 0 opens no window there; with 5, levels 5 and 10 do.
    if (_SubscriptionEvery == 0)
        return level == 0;
    return level % _SubscriptionEvery == 0;
}

void SubscriptionsManager::FirstSubscription(ISubscription::Callback onSubscriptionClosed)
{
    _subscriptionImpl.FirstSubscription(std::move(onSubscriptionClosed));
}

void SubscriptionsManager::ShowSubscription()
{
    // An empty lambda, unlike an empty std::function, can be called without a test.
    _subscriptionImpl.ShowSubscription([] {});
}

void SubscriptionsManager::AutoSubscription(const std::string& /*label*/, const EventValue& /*value*/)
{
    ++_curLevel;
    if (CanShowSubscription(_curLevel))
        ShowSubscription();
}
} // namespace Korrin::KorrinToolKit::Runtime
