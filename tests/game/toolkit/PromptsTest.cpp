/*
 * Checks at which level ends the subscription window and the rating prompt appear, and in what
 * order the window's events and callback run. The managers hear of level ends through the bus, so
 * the fixture adds Win and Fail itself and keeps the callbacks that raise them. PlayLevelEnds
 * builds the managers over dummy prompts, raises the level ends one by one and reads back from the
 * captured log what was shown. The subscription interval is static state of SubscriptionsManager,
 * shared by whatever asks whether a level end belongs to the subscription.
 */
#include "ToolkitFixture.h"
#include "game/toolkit/prompts/DummyRateUs.h"
#include "game/toolkit/prompts/DummySubscription.h"
#include "game/toolkit/prompts/RateUsManager.h"
#include "game/toolkit/prompts/SorvikRateUs.h"
#include "game/toolkit/prompts/SubscriptionsManager.h"
#include "game/toolkit/prompts/WelkaInit.h"
#include "game/toolkit/prompts/WelkaSubscription.h"

using namespace ToolkitTesting;
using Runtime::RateUsManager;
using Runtime::SubscriptionsManager;

namespace
{
class PromptsTest : public ToolkitTest
{
protected:
    void SetUp() override
    {
        // Must come first: the base class resets the toolkit and its bus, so events added earlier
        // would not survive.
        ToolkitTest::SetUp();
        raiseWin = Bus().AddEvent("Win");
        raiseFail = Bus().AddEvent("Fail");
    }

    // Level ends 1..count (wins and failures alternate; they count alike).
    // Returns, per level end, "S" (subscription), "R" (rating) or "".
    std::vector<std::string> PlayLevelEnds(int count, int subscriptionEvery, int rateEvery)
    {
        subscription = std::make_unique<Runtime::DummySubscription>();
        Runtime::RateUsSettings rate;
        rate.shouldShowRateUsEveryNLevels = rateEvery;
        Runtime::SubscriptionSettings sub;
        sub.showSubscriptionEvery = subscriptionEvery;
        // Both managers hold on to prompts owned by the fixture. The rating manager is built
        // first, the same order as the listeners in the fully started toolkit.
        rateUs = std::make_unique<RateUsManager>(dummyRateUs, rate);
        subscriptions = std::make_unique<SubscriptionsManager>(*subscription, sub);

        std::vector<std::string> shown;
        for (int level = 1; level <= count; ++level)
        {
            // Ties what is found in the log to this level end; otherwise one prompt would be
            // reported again for each later level.
            log.Clear();
            // Odd levels are won and even ones failed, so level 5 is a win and level 6 a failure.
            level % 2 ? raiseWin("LevelComplete", std::to_string(level))
                      : raiseFail("LevelFail", std::to_string(level));
            // Both letters can land in one entry. "SR" would mean that the two prompts appeared at
            // the same level end, which matches none of the expectations.
            std::string what;
            if (log.Contains("[DummySubscription]Subscription shown"))
                what += "S";
            if (log.Contains("Tried to show Rate us via dummy"))
                what += "R";
            shown.push_back(what);
        }
        return shown;
    }

    Runtime::EventsObserver::RaiseCallback raiseWin, raiseFail;
    Runtime::DummyRateUs dummyRateUs;
    std::unique_ptr<Runtime::DummySubscription> subscription;
    std::unique_ptr<RateUsManager> rateUs;
    std::unique_ptr<SubscriptionsManager> subscriptions;

    // The managers go before the subscription they refer to, and all of them before the base class
    // resets the bus they are registered on.
    void TearDown() override
    {
        subscriptions.reset();
        rateUs.reset();
        subscription.reset();
        ToolkitTest::TearDown();
    }
};

TEST_F(PromptsTest, DefaultCadenceOverThirtyLevelEnds)
{
    // 30 is the first level end divisible by both 5 and 6, so the run is just long enough to
    // include one clash. The rating is expected at 6, 12, 18 and 24.
    const auto shown = PlayLevelEnds(30, 5, 6);
    for (int level = 1; level <= 30; ++level)
    {
        std::string expected;
        if (level % 5 == 0)
            expected = "S"; // also at 30, where the rating gives way
        else if (level % 6 == 0)
            expected = "R";
        EXPECT_EQ(shown[level - 1], expected) << "level end " << level;
    }
}

TEST_F(PromptsTest, ZeroIntervalsSwitchThePromptsOff)
{
    struct Case
    {
        int subscriptionEvery;
        int rateEvery;
        std::vector<int> subscriptionAt;
        std::vector<int> rateAt;
    };
    // In the last case 6 and 12 are multiples of both 3 and 2. The subscription takes them, which
    // leaves the rating 2, 4, 8 and 10.
    const std::vector<Case> cases = {
        {0, 6, {}, {6, 12}}, // never suppressed by the subscription either
        {5, 0, {5, 10}, {}},
        {0, 0, {}, {}},
        {3, 2, {3, 6, 9, 12}, {2, 4, 8, 10}},
    };
    for (const auto& c : cases)
    {
        const auto shown = PlayLevelEnds(12, c.subscriptionEvery, c.rateEvery);
        std::vector<int> subscriptionAt, rateAt;
        for (std::size_t i = 0; i < shown.size(); ++i)
        {
            // Entry i belongs to level end i + 1, as levels count from 1.
            if (shown[i].find('S') != std::string::npos)
                subscriptionAt.push_back(static_cast<int>(i) + 1);
            if (shown[i].find('R') != std::string::npos)
                rateAt.push_back(static_cast<int>(i) + 1);
        }
        EXPECT_EQ(subscriptionAt, c.subscriptionAt) << c.subscriptionEvery << "/" << c.rateEvery;
        EXPECT_EQ(rateAt, c.rateAt) << c.subscriptionEvery << "/" << c.rateEvery;
        // PlayLevelEnds replaces the subscription before the managers. Without these resets the
        // old manager would, for a moment, refer to a destroyed window.
        subscriptions.reset();
        rateUs.reset();
        subscription.reset();
    }
}

TEST_F(PromptsTest, CanShowSubscriptionMatchesMultiplesAndZeroOnlyForZero)
{
    // The interval is set through a static method, so no manager has to exist. With 5, level 0
    // counts as a multiple, 10 does too, and 11 leaves a remainder of 1.
    SubscriptionsManager::SetSubscriptionEvery(5);
    EXPECT_TRUE(SubscriptionsManager::CanShowSubscription(0));
    EXPECT_TRUE(SubscriptionsManager::CanShowSubscription(10));
    EXPECT_FALSE(SubscriptionsManager::CanShowSubscription(11));
    // Zero can't serve as a divisor, so it has a rule of its own: 0 still matches, while 5 does
    // not.
    SubscriptionsManager::SetSubscriptionEvery(0);
    EXPECT_TRUE(SubscriptionsManager::CanShowSubscription(0));
    EXPECT_FALSE(SubscriptionsManager::CanShowSubscription(5));
}

TEST_F(PromptsTest, FifthLevelEndRaisesTheWindowsEventsOnceEach)
{
    BusRecorder recorder;
    // A count of 0 builds the managers without ending a level, so the recorder is registered
    // before the first one.
    PlayLevelEnds(0, 5, 6);
    Bus().RegisterAction("SubscriptionShow", recorder.Listener("show"));
    Bus().RegisterAction("SubscriptionClosed", recorder.Listener("closed"));
    for (int i = 1; i <= 5; ++i)
        raiseWin("LevelComplete", std::to_string(i));
    // Five level ends give one pair of events. Each entry reads tag, label, value, and the value
    // passed is 1.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"show:SubscriptionShow:1", "closed:SubscriptionClosed:1"}));
}

TEST_F(PromptsTest, WindowClosedCallbackRunsBetweenShowAndClosed)
{
    std::vector<std::string> order;
    Runtime::DummySubscription dummy;
    Bus().RegisterAction("SubscriptionShow", Runtime::EventsObserver::Action::FromClosure(
                                                 [&](const std::string&, const Runtime::EventValue&)
                                                 { order.push_back("show"); }));
    Bus().RegisterAction("SubscriptionClosed", Runtime::EventsObserver::Action::FromClosure(
                                                   [&](const std::string&, const Runtime::EventValue&)
                                                   { order.push_back("closed"); }));
    // The dummy closes its window within this call, so the whole sequence is complete on return
    // and no queue has to be pumped.
    dummy.FirstSubscription([&] { order.push_back("callback"); });
    EXPECT_EQ(order, (std::vector<std::string>{"show", "callback", "closed"}));
}

TEST_F(PromptsTest, TeardownUndoesRegistrationsAndEvents)
{
    PlayLevelEnds(0, 5, 6);
    // One listener for the rating and one for the subscription, registered as the managers were
    // built.
    EXPECT_EQ(Bus().ListenerCount("Win"), 2u);
    subscriptions.reset();
    rateUs.reset();
    subscription.reset();
    EXPECT_EQ(Bus().ListenerCount("Win"), 0u);
    EXPECT_EQ(Bus().ListenerCount("Fail"), 0u);
    EXPECT_FALSE(Bus().HasEvent("SubscriptionShow"));
    EXPECT_FALSE(Bus().HasEvent("SubscriptionClosed"));
}
} // namespace

namespace
{
TEST_F(PromptsTest, UnselectedStubsOnlyKeepTheCallbackAndLog)
{
    Runtime::WelkaSubscription welka;
    int closed = 0;
    // Unlike the dummy, this class does not run the callbacks during these calls, so closed stays
    // at 0. The first one is kept, as HasFirstSubscriptionCallback shows.
    welka.FirstSubscription([&] { ++closed; });
    welka.ShowSubscription([&] { ++closed; });
    EXPECT_TRUE(welka.HasFirstSubscriptionCallback());
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(log.ContainsLine("Tried to show subscription"));
    // No expectation follows these two calls; the test only needs them to return normally.
    Runtime::WelkaInit().Initilize();
    Runtime::SorvikRateUs().ShowRateUS();
}
} // namespace
