#pragma once

#include "game/toolkit/events/EventsObserver.h"
#include "game/toolkit/prompts/ISubscription.h"

namespace Korrin::KorrinToolKit::Runtime
{
// The subscription window of this game: a placeholder that only raises
// "SubscriptionShow" and "SubscriptionClosed" and logs that it was shown.
class DummySubscription : public ISubscription
{
public:
    DummySubscription();
    ~DummySubscription() override;
    DummySubscription(const DummySubscription&) = delete;
    DummySubscription& operator=(const DummySubscription&) = delete;

    void ShowSubscription(Callback windowClosed) override;
    void FirstSubscription(Callback onSubscriptionClosed) override;

private:
    EventsObserver::RaiseCallback _onSubscriptionShow;
    EventsObserver::RaiseCallback _onSubscriptionClosed;
};
} // namespace Korrin::KorrinToolKit::Runtime
