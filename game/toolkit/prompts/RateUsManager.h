#pragma once

#include "game/toolkit/events/EventValue.h"
#include "game/toolkit/prompts/IRateUs.h"
#include "game/toolkit/settings/RateUsSettings.h"

#include <string>

namespace Korrin::KorrinToolKit::Runtime
{
// Keeps the cadence of the rating request: every few level ends, but never at
// one where the subscription window is due.
class RateUsManager
{
public:
    RateUsManager(IRateUs& implementation, const RateUsSettings& settings);
    ~RateUsManager();
    RateUsManager(const RateUsManager&) = delete;
    RateUsManager& operator=(const RateUsManager&) = delete;

    // Bus handler of "Win" and "Fail".
    void ShowRateUs(const std::string& label, const EventValue& value);

    int playedLvls() const { return _playedLvls; }
    int shouldShowEveryN() const { return _shouldShowEveryN; }

private:
    IRateUs& _rateUsImplementation;
    int _playedLvls = 0;
    int _shouldShowEveryN = 5;
};
} // namespace Korrin::KorrinToolKit::Runtime
