#pragma once

#include "game/toolkit/prompts/IRateUs.h"

namespace Korrin::KorrinToolKit::Runtime
{
// The rating request of this game: a placeholder that only logs.
class DummyRateUs : public IRateUs
{
public:
    void ShowRateUS() override;
};
} // namespace Korrin::KorrinToolKit::Runtime
