#pragma once

#include "game/toolkit/ads/ISDKInit.h"

#include <string>

namespace Korrin::KorrinToolKit::Runtime
{
// Starts the game-analytics SDK with the game key and secret key from the
// key file, asking for tracking authorisation first on iOS.
class GameAnalyticsInit : public ISDKInit
{
public:
    void Initilize() override;

    // The game key as it may appear in a log: only its last four characters.
    static std::string MaskKey(const std::string& key);
};
} // namespace Korrin::KorrinToolKit::Runtime
