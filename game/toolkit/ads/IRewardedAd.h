#pragma once

#include <functional>
#include <string>

namespace Korrin::KorrinToolKit::Runtime
{
// Shows rewarded ads; the outcome reaches the game only through the two
// callbacks, each called at most once: rwCompleted when the reward is granted,
// rwClosed when the ad is closed. Neither is called when no ad is ready.
class IRewardedAd
{
public:
    using Callback = std::function<void()>;
    virtual ~IRewardedAd() = default;
    virtual void ShowRewarded(const std::string& placementId, Callback rwCompleted, Callback rwClosed) = 0;
};
} // namespace Korrin::KorrinToolKit::Runtime
