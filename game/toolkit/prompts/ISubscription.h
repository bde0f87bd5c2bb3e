#pragma once

#include <functional>

namespace Korrin::KorrinToolKit::Runtime
{
// Shows the subscription window; windowClosed runs when it goes away.
class ISubscription
{
public:
    using Callback = std::function<void()>;
    virtual ~ISubscription() = default;
    virtual void ShowSubscription(Callback windowClosed) = 0;
    virtual void FirstSubscription(Callback onSubscriptionClosed) = 0;
};
} // namespace Korrin::KorrinToolKit::Runtime
