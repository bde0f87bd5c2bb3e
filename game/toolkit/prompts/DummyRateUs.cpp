/*
 * Answers a rating request with a single debug-log line and opens no prompt.
 */
#include "game/toolkit/prompts/DummyRateUs.h"

#include "game/toolkit/core/KorrinGamesLoger.h"

namespace Korrin::KorrinToolKit::Runtime
{
void DummyRateUs::ShowRateUS()
{
    KorrinGamesLoger::DebugLog("Tried to show Rate us via dummy");
}
} // namespace Korrin::KorrinToolKit::Runtime
