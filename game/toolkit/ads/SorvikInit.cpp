/*
 * Answers the banner calls with a debug log line each and touches no SDK.
 */
#include "game/toolkit/ads/SorvikInit.h"

#include "game/toolkit/core/KorrinGamesLoger.h"

namespace Korrin::KorrinToolKit::Runtime
{
void SorvikInit::ShowBanner()
{
    KorrinGamesLoger::DebugLog("[Sorvik] show Banner");
}
void SorvikInit::HideBanner()
{
    KorrinGamesLoger::DebugLog("[Sorvik] Hide Banner");
}
} // namespace Korrin::KorrinToolKit::Runtime
