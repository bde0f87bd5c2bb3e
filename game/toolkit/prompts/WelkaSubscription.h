#pragma once

#include "game/toolkit/prompts/ISubscription.h"

namespace Korrin::KorrinToolKit::Runtime
{
// Stub for a subscription provider the game does not use: it keeps the first
// window's callback and otherwise only logs.
class WelkaSubscription : public ISubscription
{
public:
    void ShowSubscription(Callback windowClosed) override;
    void FirstSubscription(Callback onSubscriptionClosed) override;
    bool HasFirstSubscriptionCallback() const { return static_cast<bool>(_onFirstSubscriptionClosed); }

private:
    Callback _onFirstSubscriptionClosed;
};
} // namespace Korrin::KorrinToolKit::Runtime
