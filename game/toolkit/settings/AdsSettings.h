#pragma once

namespace Korrin::KorrinToolKit::Runtime
{
// Advertising settings of the toolkit's settings asset: whether ads run at
// all, the pacing limits of interstitials and the privacy flags passed to the
// ad network. The values below are the record's defaults.
struct AdsSettings
{
    bool automaticInterOnComleteLevel = false;
    bool isEnabled = true;
    bool useMinLevels = true;
    int minLevelToShowAd = 2;
    int minPlaytimeToShowAd = 120;
    int interstitialCD_aInter = 30;
    int interstitialCD_aRewarded = 30;
    bool AgeRestrictedUser = false;
    bool DoNotSell = false;
    bool MediatorDebbuging = false; // carried in the asset, not read
};
} // namespace Korrin::KorrinToolKit::Runtime
