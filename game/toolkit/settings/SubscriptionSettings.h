#pragma once

namespace Korrin::KorrinToolKit::Runtime
{
// Cadence of the subscription window, in level ends.
struct SubscriptionSettings
{
    bool isEnabled = true; // carried in the asset, not consulted
    int showSubscriptionEvery = 5;
};
} // namespace Korrin::KorrinToolKit::Runtime
