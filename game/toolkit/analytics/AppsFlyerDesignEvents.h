#pragma once

#include "game/toolkit/analytics/IDesignEvent.h"

namespace Korrin::KorrinToolKit::Runtime
{
// Design events sent to the attribution SDK. Not selected by the factory.
class AppsFlyerDesignEvents : public IDesignEvent
{
public:
    void SendDesignEvent(const std::string& eventName, const Values& values) override;
};
} // namespace Korrin::KorrinToolKit::Runtime
