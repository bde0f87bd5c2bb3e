/*
 * Hands each design event, name and values unchanged, to the attribution SDK's shared instance.
 */
#include "game/toolkit/analytics/AppsFlyerDesignEvents.h"

#include "sdk/Attribution.h"

namespace Korrin::KorrinToolKit::Runtime
{
void AppsFlyerDesignEvents::SendDesignEvent(const std::string& eventName, const Values& values)
{
    Sdk::Attribution::Instance().SendEvent(eventName, values);
}
} // namespace Korrin::KorrinToolKit::Runtime
