/*
 * Follows remote values from a JSON file in the SDK's data directory, through GameAnalytics and a
 * config handler, to the ads limiter. The file has to be written before the SDK initializes or
 * reloads, and a reload reaches the handler only once the queue is pumped. The handler listens to
 * the SDK for exactly as long as it lives. The base handler stands for the case where no remote
 * source exists.
 */
#include "ToolkitFixture.h"
#include "game/toolkit/ads/AdsLimiter.h"
#include "game/toolkit/remoteconfig/GameAnalyticsRemoteConfig.h"
#include "sdk/Environment.h"
#include "sdk/GameAnalytics.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace ToolkitTesting;

namespace
{
class RemoteConfigTest : public ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // The process id and the fixture's address keep test processes running side by side out of
        // each other's folders.
        folder =
            std::filesystem::temp_directory_path() / ("longshot_remote_" + std::to_string(::getpid()) + "_" +
                                                      std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(folder);
        Sdk::Environment::SetDataDirectory(folder);
        // No toolkit is initialized here to create these events, so they are added by hand before
        // a limiter is built on the bus.
        Bus().AddEvent("InterstitialHiden");
        Bus().AddEvent("RewardedHiden");
        Bus().AddEvent("Start");
    }
    void TearDown() override
    {
        ToolkitTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // SDK is told to read it.
    void Write(const std::string& text) { std::ofstream(folder / "remote_config.json") << text; }
    void StartSdk()
    {
        auto& sdk = Sdk::GameAnalytics::Instance();
        sdk.GetSettings().platforms.push_back({"Android", "g", "s"});
        sdk.Initialize();
    }
    std::filesystem::path folder;
};

TEST_F(RemoteConfigTest, ServesTheSdksValuesAndFallsBackToTheDefault)
{
    Write(R"({"configs": {"inters_cd": "60"}, "abTestingId": "ab-1", "abTestingVariantId": "v-2"})");
    StartSdk();
    Runtime::GameAnalyticsRemoteConfig remote;
    // Both ids go into one log line with no separator between them.
    EXPECT_TRUE(log.ContainsLine(" GA ABTesting_Id: ab-1GA ABTesting_Variant_Id: v-2"));
    EXPECT_EQ(remote.GetValue("inters_cd", "30"), "60");
    EXPECT_EQ(remote.GetValue("inters_level", "2"), "2");
    EXPECT_TRUE(
        log.ContainsLine("GA_RemoteConfig Handler tried to get name = inters_cd with defaul value = 30"));
}

TEST_F(RemoteConfigTest, EveryUpdateReachesTheLimiter)
{
    // No file has been written yet, so the limiter begins on its default of 30.
    StartSdk();
    Runtime::GameAnalyticsRemoteConfig remote;
    auto limiter = Runtime::AdsLimiter::Create(remote, {});
    EXPECT_EQ(limiter->interstitialCD_aInter(), 30);

    Write(R"({"configs": {"inters_cd": "45", "inters_uselvls": "0"}})");
    Sdk::GameAnalytics::Instance().ReloadRemoteConfigs();
    // Building the handler already logged the ids once; clearing proves that the update logs them
    // again.
    log.Clear();
    Pump(0.5);
    EXPECT_EQ(limiter->interstitialCD_aInter(), 45);
    EXPECT_FALSE(limiter->useMinLevels());
    EXPECT_TRUE(log.Contains(" GA ABTesting_Id: "));
}

TEST_F(RemoteConfigTest, BaseHandlerLeavesCallersOnTheirDefaults)
{
    Runtime::RemoteConfigsHandler remote;
    // The base handler returns an empty string and not the default it was given. The limiter has
    // to read empty as no value and keep its own 30.
    EXPECT_EQ(remote.GetValue("inters_cd", "30"), "");
    EXPECT_TRUE(
        log.ContainsLine("DummyRemoteConfig Handler tried to get name = inters_cd with defaul value = 30"));
    auto limiter = Runtime::AdsLimiter::Create(remote, {});
    EXPECT_EQ(limiter->interstitialCD_aInter(), 30);
}

TEST_F(RemoteConfigTest, HandlerGoneFromTheSdkAfterTeardown)
{
    StartSdk();
    {
        Runtime::GameAnalyticsRemoteConfig remote;
        EXPECT_EQ(Sdk::GameAnalytics::Instance().OnRemoteConfigsUpdated.Count(), 1u);
    }
    EXPECT_EQ(Sdk::GameAnalytics::Instance().OnRemoteConfigsUpdated.Count(), 0u);
    Pump(1); // the pending update notice finds nobody
}
} // namespace
