/*
 * Exercises the analytics singletons against real files in the fixture's data directory. Most
 * tests put down a remote_config.json, start GameAnalytics through the helper, and then check the
 * values it answers, the warnings in the captured engine log and the JSON lines in
 * analytics.jsonl. Update notices go through the main-thread queue, so they are seen only after
 * Pump. State lives in process-wide instances, so a test that starts more than once resets the
 * instance in between.
 */
#include "sdk/GameAnalytics.h"

#include "SdkFixture.h"
#include "sdk/AdMediation.h"
#include "sdk/AppAnalytics.h"
#include "sdk/Attribution.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <thread>

using Sdk::GameAnalytics;
using SdkTesting::SdkTest;

namespace
{
class GameAnalyticsTest : public SdkTest
{
protected:
    // Adds a platform entry with both keys, then initialises. The entry is appended on each call,
    // and the remote config is expected to be on disk beforehand if the test wants it read at the
    // start.
    GameAnalytics& Start()
    {
        auto& sdk = GameAnalytics::Instance();
        sdk.GetSettings().platforms.push_back({"Android", "game", "secret"});
        sdk.Initialize();
        return sdk;
    }
    void WriteRemoteConfig(const std::string& text)
    {
        // The temporary stream replaces the old content and closes at the end of the statement, so
        // the text is on disk before the next load.
        std::ofstream(dataDirectory / "remote_config.json") << text;
    }
    std::vector<nlohmann::json> FileLines() const
    {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dataDirectory / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(GameAnalyticsTest, NeedsBothKeysOfItsPlatform)
{
    auto& sdk = GameAnalytics::Instance();
    // The game key is set and only the secret is empty: one missing key is enough to refuse the
    // start.
    sdk.GetSettings().platforms.push_back({"Android", "game", ""});
    sdk.Initialize();
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_TRUE(engineLog.Contains(Engine::LogLevel::Warning, "no game key and secret key"));
}

TEST_F(GameAnalyticsTest, RemoteValuesComeFromTheDataDirectoryWithAnUpdateNotice)
{
    // One value of each kind: a string is handed back as it is, the number 3 comes back as "3",
    // and the array has no string form, so the caller's default "x" is returned and a warning
    // names its path.
    WriteRemoteConfig(R"({"configs": {"inters_cd": "60", "inters_level": 3, "bad": [1]},
                          "abTestingId": "ab-1", "abTestingVariantId": "v-2"})");
    int updates = 0;
    GameAnalytics::Instance().OnRemoteConfigsUpdated.Connect([&] { ++updates; });
    auto& sdk = Start();
    EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("inters_cd", "30"), "60");
    EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("inters_level", "2"), "3");
    EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("bad", "x"), "x");
    EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("absent", "dflt"), "dflt");
    EXPECT_EQ(sdk.GetABTestingId(), "ab-1");
    EXPECT_EQ(sdk.GetABTestingVariantId(), "v-2");
    EXPECT_TRUE(engineLog.Contains(Engine::LogLevel::Warning, "/configs/bad"));
    // The values are readable at once, but the notice is still queued; it arrives when the clock
    // has moved on by half a second. After the reload below, a pump that adds no time is enough.
    EXPECT_EQ(updates, 0);
    Pump(0.5);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(sdk.IsRemoteConfigsReady());

    WriteRemoteConfig(R"({"configs": {"inters_cd": "15"}})");
    sdk.ReloadRemoteConfigs();
    Pump(0);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("inters_cd", "30"), "15");
}

TEST_F(GameAnalyticsTest, BrokenRemoteFileKeepsThePreviousValues)
{
    WriteRemoteConfig(R"({"configs": {"inters_cd": "60"}})");
    auto& sdk = Start();
    // Lets the notice of the start itself go by before the handler is connected, so that the
    // counter sees reloads only.
    Pump(0.5);
    int updates = 0;
    sdk.OnRemoteConfigsUpdated.Connect([&] { ++updates; });
    // Three ways to be unusable: text that does not parse, valid JSON that is not an object, and
    // an object whose "configs" is a string. Each must leave "60" in place and raise no notice.
    for (const char* broken : {"{oops", "[1, 2]", R"({"configs": "60"})"})
    {
        engineLog.Clear();
        WriteRemoteConfig(broken);
        sdk.ReloadRemoteConfigs();
        Pump(0);
        EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("inters_cd", "30"), "60") << broken;
        EXPECT_TRUE(engineLog.Contains(Engine::LogLevel::Warning, "remote_config.json")) << broken;
    }
    EXPECT_EQ(updates, 0);
}

// Whatever the server or the disk hands over, the game starts, warns and
// plays on the defaults.
TEST_F(GameAnalyticsTest, AnyShapeOfRemoteConfigGivesAWarningAndTheDefaults)
{
    struct Shape
    {
        const char* text;
        const char* abTestingId;
        const char* interstitialGap;
    };
    // Each row gives the file text, the expected test id and the expected "inters_cd", asked for
    // with the default "30". A bad member costs only itself: in the second row both ids have the
    // wrong type, yet "60" is still read from the configs.
    const Shape shapes[] = {
        {R"({"abTestingId": 5})", "", "30"},
        {R"({"abTestingId": ["a"], "abTestingVariantId": {"v": 1}, "configs": {"inters_cd": "60"}})", "",
         "60"},
        {R"({"abTestingVariantId": null, "abTestingId": "ab"})", "ab", "30"},
        {"null", "", "30"},
        {"5", "", "30"},
        {R"("text")", "", "30"},
        {R"({"configs": [1]})", "", "30"},
        {R"({"configs": {"inters_cd": {"deep": [null]}}})", "", "30"},
        {"", "", "30"},
    };
    for (const Shape& shape : shapes)
    {
        SCOPED_TRACE(shape.text);
        // Without a new instance the values of the row before could answer for this one, and
        // without clearing the log its warning could satisfy the check below.
        GameAnalytics::ResetForTests();
        engineLog.Clear();
        WriteRemoteConfig(shape.text);
        auto& sdk = Start();
        EXPECT_TRUE(sdk.IsInitialized());
        EXPECT_EQ(sdk.GetABTestingId(), shape.abTestingId);
        EXPECT_EQ(sdk.GetRemoteConfigsValueAsString("inters_cd", "30"), shape.interstitialGap);
        EXPECT_TRUE(engineLog.Contains(Engine::LogLevel::Warning, "remote_config.json"));
    }
}

TEST_F(GameAnalyticsTest, ARemoteConfigThatIsNoFileIsRefusedWithoutWaitingOnIt)
{
    const auto path = dataDirectory / "remote_config.json";
    // Opening a FIFO to read blocks until someone opens it to write, and nobody does here. A
    // loader that opened the path before checking its type would hang the test instead of failing
    // it.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    auto& sdk = Start();
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_TRUE(engineLog.Contains(Engine::LogLevel::Warning, "not a regular file"));
    std::filesystem::remove(path);

    GameAnalytics::ResetForTests();
    // A directory under the same name is the second case: the start must get through it and answer
    // with the default.
    std::filesystem::create_directory(path);
    EXPECT_EQ(Start().GetRemoteConfigsValueAsString("inters_cd", "30"), "30");
}

TEST_F(GameAnalyticsTest, EventsAreWrittenAsJsonLines)
{
    auto& sdk = Start();
    sdk.AddProgressionEvent(GameAnalytics::ProgressionStatus::Complete, "World", "3", "Phase",
                            {{"level_time", 42}, {"level_type", std::string("Regular")}});
    sdk.AddDesignEvent("upgrade", {{"weapon", std::string("Riffle")}});
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 3u); // the session start, then the two events
    EXPECT_EQ(lines[0]["event"], "session_start");
    EXPECT_EQ(lines[1]["sdk"], "GameAnalytics");
    EXPECT_EQ(lines[1]["status"], "Complete");
    // The progression parts are stored as an array in call order, "World", "3", "Phase", so index
    // 1 is the second part.
    EXPECT_EQ(lines[1]["progression"][1], "3");
    EXPECT_EQ(lines[1]["fields"]["level_time"], 42);
    EXPECT_EQ(lines[2]["name"], "upgrade");
}

TEST_F(GameAnalyticsTest, EventsBeforeStartAreDroppedWithOneWarning)
{
    auto& sdk = GameAnalytics::Instance();
    sdk.AddDesignEvent("a");
    sdk.AddDesignEvent("b");
    EXPECT_TRUE(sdk.Report().Events().empty());
    EXPECT_EQ(engineLog.Count(Engine::LogLevel::Warning), 1u);
}

TEST_F(GameAnalyticsTest, ImpressionIntegrationRecordsAdRevenue)
{
    auto& sdk = Start();
    sdk.SubscribeMaxImpressions();
    // The repeated subscription is deliberate: if it connected a second handler, the single
    // payment raised below would be recorded twice.
    sdk.SubscribeMaxImpressions();
    Sdk::AdMediation::Instance().Rewarded.OnAdRevenuePaidEvent.Raise("r",
                                                                     {"r", "REWARDED", "House", "", 0.01});
    EXPECT_EQ(sdk.Report().EventsNamed("ad_impression").size(), 1u);
}

TEST(AppAnalyticsTest, DependencyCheckAnswersOnAWorkerThread)
{
    // This test runs without the fixture, so it resets the singleton itself, before and after.
    Sdk::AppAnalytics::ResetForTests();
    auto& sdk = Sdk::AppAnalytics::Instance();
    std::thread::id answeredOn;
    Sdk::AppAnalytics::DependencyStatus answer{};
    sdk.CheckAndFixDependenciesAsync(
        [&](Sdk::AppAnalytics::DependencyStatus status)
        {
            answeredOn = std::this_thread::get_id();
            answer = status;
        });
    // The callback writes to the locals above by reference from another thread, so the wait has to
    // come before they are read or go out of scope.
    sdk.WaitForPendingChecks();
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(answer, Sdk::AppAnalytics::DependencyStatus::Available);
    Sdk::AppAnalytics::ResetForTests();
}

TEST_F(GameAnalyticsTest, AppAnalyticsAndAttributionShareTheReportFile)
{
    Sdk::AppAnalytics::Instance().LogEvent("ad_impression",
                                           {{"value", 0.5}, {"currency", std::string("USD")}});
    auto& attribution = Sdk::Attribution::Instance();
    attribution.SendEvent("ignored", {}); // not started yet
    attribution.InitSDK("dev", "");
    attribution.StartSDK();
    attribution.SendEvent("purchase", {{"item", "Riffle"}});
    const auto lines = FileLines();
    // Three lines, not four: the event sent before the start left none, and starting attribution
    // added "install" ahead of the purchase.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["sdk"], "AppAnalytics");
    EXPECT_EQ(lines[0]["parameters"]["value"], 0.5);
    EXPECT_EQ(lines[1]["event"], "install");
    EXPECT_EQ(lines[2]["fields"]["item"], "Riffle");
}
} // namespace
