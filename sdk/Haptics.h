#pragma once

#include <vector>

namespace Sdk
{
enum class HapticType
{
    Selection,
    MediumImpact,
};

// The device's vibration: short pulses the game plays on taps and hits. The
// player's haptics switch turns the whole library on or off. Phones would
// buzz; here every pulse is recorded (tests read them) and a connected
// gamepad rumbles.
class Haptics
{
public:
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // Nothing happens while the library is off.
    static void Play(HapticType type);

    // Pulses played since the last reset, in order.
    static const std::vector<HapticType>& Played();
    static void ResetForTests();
};
} // namespace Sdk
