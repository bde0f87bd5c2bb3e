/*
 * Gives each toolkit test a clean start with its own clock and preferences, and offers helpers
 * that run the main-thread queue and install settings.
 */
#include "ToolkitFixture.h"

#include "game/toolkit/settings/Encryption.h"
#include "sdk/MainThreadQueue.h"
#include "tests/support/ToolkitReset.h"

namespace ToolkitTesting
{
void ToolkitTest::SetUp()
{
    Testing::ResetToolkit();
    Runtime::WallClock::Use(&clock);
    Runtime::ToolkitPreferences::Use(&preferences);
}

void ToolkitTest::TearDown()
{
    // The reset comes first, while the fixture's clock and preferences are still in use. The
    // pointers to them are cleared before those members are destroyed.
    Testing::ResetToolkit();
    Runtime::WallClock::Use(nullptr);
    Runtime::ToolkitPreferences::Use(nullptr);
}

void ToolkitTest::Pump(double seconds)
{
    auto& queue = Sdk::MainThreadQueue::Main();
    // The target is relative to the queue's own time; the wall clock in `clock` does not move.
    queue.Pump(queue.Now() + seconds);
}

Runtime::SDKSettings& ToolkitTest::UseSettings(const std::vector<std::pair<std::string, std::string>>& keys,
                                               Runtime::AdsSettings ads)
{
    auto settings = std::make_unique<Runtime::SDKSettings>();
    settings->_adsSettings = ads;
    settings->SetKeyFileText(EncryptKeyFile(KeyFileJson(keys), std::string(Runtime::Encryption::BuildKey()),
                                            std::string(Runtime::Encryption::BuildIv())),
                             "test keys");
    // Taken before the move, which leaves the object at its address. The reference is good only
    // for as long as these settings stay in place.
    auto& held = *settings;
    Runtime::SDKSettings::ReplaceForTests(std::move(settings));
    return held;
}
} // namespace ToolkitTesting
