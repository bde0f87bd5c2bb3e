/*
 * Checks that haptic pulses are recorded while enabled and dropped while disabled. The state is
 * static and shared by the process, so the test resets it before and after.
 */
#include "sdk/Haptics.h"

#include <gtest/gtest.h>

namespace
{
TEST(HapticsTest, PulsesAreRecordedOnlyWhileEnabled)
{
    Sdk::Haptics::ResetForTests();
    Sdk::Haptics::Play(Sdk::HapticType::Selection);
    Sdk::Haptics::SetEnabled(false);
    Sdk::Haptics::Play(Sdk::HapticType::MediumImpact);
    EXPECT_FALSE(Sdk::Haptics::IsEnabled());
    Sdk::Haptics::SetEnabled(true);
    Sdk::Haptics::Play(Sdk::HapticType::MediumImpact);
    // Three pulses were played but two are listed: the one sent while disabled is discarded, not
    // held until haptics are enabled again.
    EXPECT_EQ(Sdk::Haptics::Played(),
              (std::vector<Sdk::HapticType>{Sdk::HapticType::Selection, Sdk::HapticType::MediumImpact}));
    Sdk::Haptics::ResetForTests();
}
} // namespace
