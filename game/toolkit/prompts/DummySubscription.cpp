/*
 * Plays a whole subscription window within one synchronous call: raise the show event, log, run
 * the caller's callback, raise the closed event. The constructor adds both events to the bus and
 * keeps the raising callbacks it gets back, and the destructor removes just the events whose
 * callback is set. FirstSubscription takes the same path.
 */
#include "game/toolkit/prompts/DummySubscription.h"

#include "game/toolkit/core/KorrinGamesLoger.h"
#include "game/toolkit/events/AdEventsNameCreator.h"

namespace Korrin::KorrinToolKit::Runtime
{
DummySubscription::DummySubscription()
{
    auto& bus = EventsObserver::Instance();
    _onSubscriptionShow = bus.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::SubscriptionShow));
    _onSubscriptionClosed = bus.AddEvent(AdEventsNameCreator::GetName(GameLoopEnum::SubscriptionClosed));
}

DummySubscription::~DummySubscription()
{
    // Only what we added: a second placeholder must not take the first one's events.
    auto& bus = EventsObserver::Instance();
    if (_onSubscriptionShow)
        bus.RemoveEvent(AdEventsNameCreator::GetName(GameLoopEnum::SubscriptionShow));
    if (_onSubscriptionClosed)
        bus.RemoveEvent(AdEventsNameCreator::GetName(GameLoopEnum::SubscriptionClosed));
}

void DummySubscription::FirstSubscription(Callback onSubscriptionClosed)
{
    ShowSubscription(std::move(onSubscriptionClosed));
}

void DummySubscription::ShowSubscription(Callback windowClosed)
{
    // The bus may have given no callback, and calling an empty std::function throws, hence the
    // test before each call.
    if (_onSubscriptionShow)
        _onSubscriptionShow("SubscriptionShow", "1");
    KorrinGamesLoger::DebugLog("[DummySubscription]Subscription shown");
    // The caller's callback has finished before listeners of the closed event are told.
    if (windowClosed)
        windowClosed();
    if (_onSubscriptionClosed)
        _onSubscriptionClosed("SubscriptionClosed", "1");
}
} // namespace Korrin::KorrinToolKit::Runtime
