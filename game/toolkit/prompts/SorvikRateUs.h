#pragma once

#include "game/toolkit/prompts/IRateUs.h"

namespace Korrin::KorrinToolKit::Runtime
{
// Stub rating request of a second network; does nothing.
class SorvikRateUs : public IRateUs
{
public:
    void ShowRateUS() override {}
};
} // namespace Korrin::KorrinToolKit::Runtime
