#pragma once

#include <string>

namespace Sdk
{
struct AdInfo;
}

namespace Korrin::KorrinToolKit::Runtime
{
// Reports the revenue of every displayed advertisement to the app-analytics
// SDK as an "ad_impression" event, once that SDK has confirmed its
// dependencies.
class ImpressionHandler
{
public:
    // Once per process; a second call does nothing.
    static void Init();
    static bool IsInited();

    // Waits for the dependency check's answer (tests, orderly shutdown).
    static void WaitForDependencyCheck();
    // Forgets the subscriptions and the once-flag (tests).
    static void ResetForTests();

    static void OnAdRevenuePaid(const std::string& adUnitId, const Sdk::AdInfo& info);
};
} // namespace Korrin::KorrinToolKit::Runtime
