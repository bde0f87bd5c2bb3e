/*
 * Answers a show request with a log line alone, and stores the first window's callback, replacing
 * an earlier one, without running it.
 */
#include "game/toolkit/prompts/WelkaSubscription.h"

#include "game/toolkit/core/KorrinGamesLoger.h"

namespace Korrin::KorrinToolKit::Runtime
{
void WelkaSubscription::ShowSubscription(Callback /*windowClosed*/)
{
    KorrinGamesLoger::DebugLog("Tried to show subscription");
}

void WelkaSubscription::FirstSubscription(Callback onSubscriptionClosed)
{
    _onFirstSubscriptionClosed = std::move(onSubscriptionClosed);
}
} // namespace Korrin::KorrinToolKit::Runtime
