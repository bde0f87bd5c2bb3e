/*
 * Runs the analytics code and reads back what reached the SDK objects, the event bus and the log.
 * A level call enters through the manager or an events object, raises a bus event and, with
 * GameAnalytics in use, lands in the SDK's report as a progression event. The SDK objects and the
 * bus are singletons, so tests that loop over cases reset them between passes. Settings must be in
 * place before an initialiser runs, and a bus event must exist before a listener is registered.
 * The ad revenue tests follow another path, from a revenue event to an app analytics event.
 */
#include "ToolkitFixture.h"
#include "game/toolkit/analytics/AnalytycsManager.h"
#include "game/toolkit/analytics/AppsFlyerInit.h"
#include "game/toolkit/analytics/DummyAnalytics.h"
#include "game/toolkit/analytics/GameAnalyticsEvents.h"
#include "game/toolkit/analytics/GameAnalyticsInit.h"
#include "game/toolkit/analytics/ImpressionHandler.h"
#include "game/toolkit/analytics/SorvikAnalytics.h"
#include "sdk/AdMediation.h"
#include "sdk/AppAnalytics.h"
#include "sdk/Attribution.h"
#include "sdk/Environment.h"
#include "sdk/GameAnalytics.h"

using namespace ToolkitTesting;

namespace
{
class AnalyticsTest : public ToolkitTest
{
protected:
    // Installs the fixture's default settings first, because the initialiser takes its keys from
    // them.
    void StartGameAnalytics()
    {
        UseSettings();
        Runtime::GameAnalyticsInit().Initilize();
        // A failed ASSERT in a helper leaves the helper alone, not the calling test, so later
        // checks in that test would still run and fail as well.
        ASSERT_TRUE(Sdk::GameAnalytics::Instance().IsInitialized());
    }
    // Returns a copy taken at the time of the call. A test that sends more events has to call it
    // again to see them.
    std::vector<nlohmann::json> Progression() const
    {
        return Sdk::GameAnalytics::Instance().Report().EventsNamed("progression");
    }
};

TEST_F(AnalyticsTest, LevelStartReportsCycleAndPositionAndRaisesStartWithTheNumber)
{
    StartGameAnalytics();
    Runtime::GameAnalyticsEvents events;
    // One events object fills both of the manager's roles. It is built before the listener is
    // registered, since the bus drops a handler whose event name it does not know yet.
    Runtime::AnalytycsManager manager(events, events);
    BusRecorder recorder;
    Bus().RegisterAction("Start", recorder.Listener("start"));

    // Level 12 of a 10-level list, data index 1.
    const int cycle = Runtime::AnalytycsManager::CycleNumber(12, 10);
    // The third argument is a position counted from 1, so data index 1 goes in as 2. It is
    // separate from the level number 12, which keeps growing when the list restarts.
    manager.SendLevelStart(12, cycle, 1 + 1, "Regular");

    EXPECT_EQ(cycle, 2);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"start:LevelStart:12"});
    const auto sent = Progression();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["status"], "Start");
    // The level number travels as text in the middle of the progression path, while level_number
    // in the fields below stays a number.
    EXPECT_EQ(sent[0]["progression"], (nlohmann::json{"World", "12", "Phase"}));
    EXPECT_EQ(sent[0]["fields"], (nlohmann::json{{"level_cycle_number", 2},
                                                 {"level_number", 12},
                                                 {"level_position", 2},
                                                 {"level_type", "Regular"}}));
    EXPECT_TRUE(log.ContainsLine(
        "[GA] LevelStart event with level = 12 levelcycle = 2 levelIndex = 2 LevelType = Regular"));
}

TEST_F(AnalyticsTest, CycleNumberCountsListRestarts)
{
    // With 10 levels, 10 still belongs to cycle 1 and 11 opens cycle 2, as (11 - 1) / 10 + 1 = 2.
    // A list of one level starts a new cycle at each level, so level 3 is cycle 3. A count of 0
    // must give cycle 1 and not divide by zero.
    const std::vector<std::tuple<int, int, int>> cases = {{1, 10, 1},  {10, 10, 1}, {11, 10, 2}, {12, 10, 2},
                                                          {21, 10, 3}, {5, 0, 1},   {1, 1, 1},   {3, 1, 3}};
    for (const auto& [level, count, expected] : cases)
        EXPECT_EQ(Runtime::AnalytycsManager::CycleNumber(level, count), expected) << level << "/" << count;
}

TEST_F(AnalyticsTest, LevelEndsRaiseFirstAndReportWholeSecondsOfTheLastStart)
{
    StartGameAnalytics();
    Runtime::GameAnalyticsEvents events;
    Runtime::AnalytycsManager manager(events, events);
    std::vector<std::string> order;
    // The listener notes how many progression events the SDK holds at the moment it is called.
    // That number shows whether the bus or the SDK hears of the level end first.
    Bus().RegisterAction("Win", Runtime::EventsObserver::Action::FromClosure(
                                    [&](const std::string& label, const Runtime::EventValue& value) {
                                        order.push_back(label + " " + value.ToString() +
                                                        " sent=" + std::to_string(Progression().size()));
                                    }));
    BusRecorder recorder;
    Bus().RegisterAction("Fail", recorder.Listener("fail"));

    manager.SendLevelStart(4, 1, 4, "Regular");
    // 95.7 seconds must come out as 95: the part second is cut off, not rounded up to 96.
    clock.Advance(95.7);
    manager.SendLevelCompleted();
    // sent=1 counts the start event alone, so the completion had not been reported yet when the
    // bus listener ran. Reporting before raising would give sent=2.
    EXPECT_EQ(order, std::vector<std::string>{"LevelComplete 4 sent=1"});
    auto sent = Progression();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["status"], "Complete");
    EXPECT_EQ(sent[1]["fields"]["level_time"], 95);
    // The level type is part of the start event's fields and of the log line, but not of the end
    // event's fields.
    EXPECT_FALSE(sent[1]["fields"].contains("level_type"));
    EXPECT_TRUE(log.ContainsLine("[GA] LevelComplete event with level = 4 levelTime = 95 levelcycle = 1 "
                                 "levelIndex = 4 LevelType = Regular"));

    // Completing the level does not restart the timer. The failure is measured from the same
    // start: 95.7 + 10 = 105.7, reported as 105.
    clock.Advance(10);
    manager.SendLevelFailed();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"fail:LevelFail:4"});
    sent = Progression();
    EXPECT_EQ(sent[2]["status"], "Fail");
    EXPECT_EQ(sent[2]["fields"]["level_time"], 105);
    EXPECT_TRUE(log.ContainsLine("[GA] LevelFail event with level = 4 levelTime = 105 levelcycle = 1 "
                                 "levelIndex = 4 LevelType = Regular"));
}

// An end event can arrive with no start before it. The time must then be 0 and not a span measured
// from an unset start time. The events object is called directly here, without a manager.
TEST_F(AnalyticsTest, LevelEndWithoutAStartReportsZeroTime)
{
    StartGameAnalytics();
    Runtime::GameAnalyticsEvents events;
    events.SendLevelFailedEvent();
    EXPECT_EQ(Progression().at(0)["fields"]["level_time"], 0);
}

TEST_F(AnalyticsTest, DesignEventsCarryTheirValues)
{
    StartGameAnalytics();
    Runtime::GameAnalyticsEvents events;
    Runtime::AnalytycsManager manager(events, events);
    manager.SendDesignEvent("weapon_upgrade", {{"weapon", "Riffle_1"}, {"level", "3"}});
    const auto sent = Sdk::GameAnalytics::Instance().Report().EventsNamed("design");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["name"], "weapon_upgrade");
    EXPECT_EQ(sent[0]["fields"]["weapon"], "Riffle_1");
}

// Both keys are needed: a missing one stops the start just as a blank one does. The refusal
// message has to appear in exactly the cases that do not start.
TEST_F(AnalyticsTest, GameAnalyticsStartsOnlyWithBothKeysAndNeverLogsTheSecret)
{
    struct Case
    {
        std::vector<std::pair<std::string, std::string>> keys;
        bool starts;
    };
    const std::vector<Case> cases = {
        {{{"GA_GameKey", "game-key-1234"}, {"GA_SecretKey", "secret-5678"}}, true},
        {{{"GA_GameKey", "game-key-1234"}, {"GA_SecretKey", ""}}, false},
        {{{"GA_GameKey", ""}, {"GA_SecretKey", "secret-5678"}}, false},
        {{{"GA_GameKey", "game-key-1234"}}, false},
    };
    for (const auto& c : cases)
    {
        // The SDK singleton would stay initialised after the first case and make the later ones
        // look started, so it is reset along with the log.
        Sdk::GameAnalytics::ResetForTests();
        log.Clear();
        UseSettings(c.keys);
        Runtime::GameAnalyticsInit().Initilize();
        auto& sdk = Sdk::GameAnalytics::Instance();
        EXPECT_EQ(sdk.IsInitialized(), c.starts);
        EXPECT_EQ(
            log.ContainsLine("[SDK] Can't connect to GameAnalytics. Key is empty. Check the initial data."),
            !c.starts);
        // Checked before the early continue, so it covers the refused cases too: an error about
        // one key must not print the other.
        EXPECT_FALSE(log.Contains("secret-5678"));
        EXPECT_FALSE(log.Contains("game-key-1234"));
        if (!c.starts)
            continue;
        // The log shows the last four characters and a star for each one before them: 13
        // characters become 9 stars and 1234.
        EXPECT_TRUE(log.ContainsLine("[SDK] GameAnalytics initialized with GameKey=*********1234"));
        const auto& settings = sdk.GetSettings();
        const int android = settings.IndexOf("Android");
        // IndexOf gives a signed result. The ASSERT ends the test before a negative value could be
        // used as an index on the next line.
        ASSERT_GE(android, 0);
        EXPECT_EQ(settings.platforms[android].secretKey, "secret-5678");
        EXPECT_FALSE(settings.manualSessionHandling);
        EXPECT_EQ(settings.build, Sdk::Environment::ApplicationVersion());
        EXPECT_TRUE(sdk.IsSubscribedToImpressions());
    }
}

TEST_F(AnalyticsTest, OnIosTheTrackingAnswerStartsTheSdkAgain)
{
    // The platform is set before the initialiser runs, because the tracking question belongs to
    // the iOS path.
    Sdk::Environment::SetPlatform("iOS");
    Sdk::GameAnalytics::Instance().GetSettings().platforms.push_back({"iOS", "ios-game", "ios-secret"});
    Sdk::GameAnalytics::Instance().SetTrackingAnswer(Sdk::GameAnalytics::TrackingStatus::Denied);
    UseSettings();
    Runtime::GameAnalyticsInit().Initilize();
    EXPECT_EQ(Sdk::GameAnalytics::Instance().InitializeCount(), 1);
    // The tracking answer is not handled inside Initilize(): the count is still 1 until pending
    // work is pumped. A Denied answer starts the SDK again as well.
    Pump(0);
    EXPECT_EQ(Sdk::GameAnalytics::Instance().InitializeCount(), 2);
}

TEST_F(AnalyticsTest, AttributionStartsWithItsKeyInDebugMode)
{
    UseSettings({{"AF_SdkKey", ""}});
    Runtime::AppsFlyerInit().Initilize();
    EXPECT_TRUE(log.ContainsLine("[SDK] Can't connect to AppsFlyer. Key is empty. Check the initial data"));
    EXPECT_FALSE(Sdk::Attribution::Instance().IsStarted());

    // No reset comes between the two halves, so this also shows that a refused attempt does not
    // block a later one once a key is there.
    UseSettings();
    Runtime::AppsFlyerInit().Initilize();
    auto& sdk = Sdk::Attribution::Instance();
    EXPECT_TRUE(sdk.IsStarted());
    EXPECT_TRUE(sdk.IsDebug());
    EXPECT_EQ(sdk.DevKey(), "af-dev");
}

class ImpressionHandlerTest : public ToolkitTest
{
protected:
    // Adds up the revenue listeners of the four ad formats. One full subscription therefore reads
    // as 4, and a doubled one would read as 8.
    std::size_t RevenueSubscribers() const
    {
        auto& ads = Sdk::AdMediation::Instance();
        return ads.Interstitial.OnAdRevenuePaidEvent.Count() + ads.Rewarded.OnAdRevenuePaidEvent.Count() +
               ads.Banners.OnAdRevenuePaidEvent.Count() + ads.MRec.OnAdRevenuePaidEvent.Count();
    }
};

TEST_F(ImpressionHandlerTest, SecondInitDoesNotSubscribeTwice)
{
    Runtime::ImpressionHandler::Init();
    EXPECT_TRUE(Runtime::ImpressionHandler::IsInited());
    Runtime::ImpressionHandler::Init();
    // Subscribing depends on the outcome of the dependency check, so the count means nothing until
    // that check has finished.
    Runtime::ImpressionHandler::WaitForDependencyCheck();
    EXPECT_EQ(RevenueSubscribers(), 4u);
    EXPECT_TRUE(Sdk::AppAnalytics::Instance().HasDefaultInstance());
}

TEST_F(ImpressionHandlerTest, RevenueBecomesAnAdImpressionEvent)
{
    Runtime::ImpressionHandler::Init();
    Runtime::ImpressionHandler::WaitForDependencyCheck();
    Sdk::AdInfo info{"inter-unit", "INTER", "House", "OnLevelComplete", 0.0025};
    Sdk::AdMediation::Instance().Interstitial.OnAdRevenuePaidEvent.Raise("inter-unit", info);

    const auto sent = Sdk::AppAnalytics::Instance().Report().EventsNamed("ad_impression");
    ASSERT_EQ(sent.size(), 1u);
    // The whole object is compared, so an extra parameter would fail too. The placement
    // OnLevelComplete is not passed on, and the platform and currency do not come from the ad
    // info.
    EXPECT_EQ(sent[0]["parameters"], (nlohmann::json{{"ad_platform", "AppLovin"},
                                                     {"ad_source", "House"},
                                                     {"ad_unit_name", "inter-unit"},
                                                     {"ad_format", "INTER"},
                                                     {"value", 0.0025},
                                                     {"currency", "USD"}}));
    EXPECT_TRUE(engineLog.Contains("[ImpressionHandler] start event"));
    EXPECT_TRUE(
        engineLog.Contains("[ImpressionHandler] ad_impressionAppLovin House inter-unit INTER 0.0025 USD"));
}

TEST_F(ImpressionHandlerTest, FailedDependencyCheckLogsTheStatusAndReportsNoRevenue)
{
    Sdk::AppAnalytics::Instance().SetDependencyAnswer(
        Sdk::AppAnalytics::DependencyStatus::UnavailableMissing);
    Runtime::ImpressionHandler::Init();
    Runtime::ImpressionHandler::WaitForDependencyCheck();
    // Lets pending work run before the checks, so that a late subscription or log line could not
    // be missed.
    Pump(0);
    EXPECT_EQ(RevenueSubscribers(), 0u);
    EXPECT_TRUE(engineLog.Contains(Engine::LogLevel::Error, "UnavailableMissing"));
}
} // namespace

namespace
{
TEST_F(AnalyticsTest, UnselectedImplementationsRaiseTheLevelEventsWithTheirOwnLabels)
{
    for (int which = 0; which < 2; ++which)
    {
        // Starts each pass with an empty bus, so events and listeners of the first implementation
        // cannot mix with those of the second. The implementation is built next because its events
        // must exist before the loop below registers listeners.
        Runtime::EventsObserver::ResetForTests();
        std::unique_ptr<Runtime::IAnalytics> analytics;
        if (which == 0)
            analytics = std::make_unique<Runtime::DummyAnalytics>();
        else
            analytics = std::make_unique<Runtime::SorvikAnalytics>();
        BusRecorder recorder;
        for (const char* name : {"Start", "Win", "Fail"})
            Bus().RegisterAction(name, recorder.Listener(name));
        analytics->SendLevelStartEvent(9, 1, 9, "Regular");
        // The end calls take no level, so the 9 in the expected text was remembered from the start
        // call. The completion label is LevelWin here, whereas the GameAnalytics events use
        // LevelComplete under the same bus name, Win.
        analytics->SendLevelCompletedEvent();
        analytics->SendLevelFailedEvent();
        EXPECT_EQ(recorder.calls,
                  (std::vector<std::string>{"Start:LevelStart:9", "Win:LevelWin:9", "Fail:LevelFail:9"}))
            << which;
    }
}
} // namespace
