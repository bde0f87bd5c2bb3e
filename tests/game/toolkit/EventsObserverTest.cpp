/*
 * Pins down the contract of the string-keyed event bus that the toolkit's parts talk through. An
 * event is added under a name, which yields a callback for raising it; handlers are then
 * registered under that name and receive the label and values given by the raiser. Events with one
 * value and events with two live in separate registries, chosen by the method name, the handler
 * type or the number of arguments. Misuse is reported in the log and not thrown, so many tests
 * check the log as well as the calls.
 */
#include "ToolkitFixture.h"
#include "game/toolkit/events/AdEventsNameCreator.h"

#include <functional>

using namespace ToolkitTesting;
using Runtime::EventsObserver;
using Runtime::EventValue;

namespace
{
class EventsObserverTest : public ToolkitTest
{
};

// An owner object with a member routine, to check owner-plus-routine identity.
struct Listener
{
    std::vector<std::string> heard;
    // Keeps label and value in one string, so a test can check both, and the order of calls, with
    // a single comparison.
    void OnEvent(const std::string& label, const EventValue& value)
    {
        heard.push_back(label + "=" + value.ToString());
    }
    // Has the same signature as OnEvent, so it can be bound to the same event. It serves to build
    // a handler that differs from a registered one in its routine alone.
    void OnOther(const std::string& label, const EventValue&) { heard.push_back("other:" + label); }
};

TEST_F(EventsObserverTest, NamesJoinTypeAndActionIdentifiers)
{
    using Runtime::AdActionsEnum;
    using Runtime::AdEventsNameCreator;
    using Runtime::AdTypes;
    using Runtime::GameLoopEnum;
    // The name is the type followed directly by the action, hence RewardedRewardRecieved. These
    // strings are lookup keys, so the spelling of the identifiers counts: an event added as
    // InterstitialHiden is not found under any other spelling. Game loop events have no type part.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {AdEventsNameCreator::GetName(AdTypes::Interstitial, AdActionsEnum::Hiden), "InterstitialHiden"},
        {AdEventsNameCreator::GetName(AdTypes::Rewarded, AdActionsEnum::RewardRecieved),
         "RewardedRewardRecieved"},
        {AdEventsNameCreator::GetName(AdTypes::Banner, AdActionsEnum::Undefined), "BannerUndefined"},
        {AdEventsNameCreator::GetName(AdTypes::Rewarded, AdActionsEnum::Failed), "RewardedFailed"},
        {AdEventsNameCreator::GetName(GameLoopEnum::Win), "Win"},
        {AdEventsNameCreator::GetName(GameLoopEnum::SubscriptionShow), "SubscriptionShow"},
        {AdEventsNameCreator::GetName(GameLoopEnum::SubscriptionClosed), "SubscriptionClosed"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(name, expected);
}

TEST_F(EventsObserverTest, EveryMisuseIsReportedWithItsMessageAndChangesNothing)
{
    // The two no-op handlers differ in their type, and that type decides which registry
    // RegisterAction and RemoveAction look in.
    const auto noop = EventsObserver::Action::FromClosure([](const std::string&, const EventValue&) {});
    const auto noop2 =
        EventsObserver::Action2::FromClosure([](const std::string&, const EventValue&, const EventValue&) {});
    // These two entries make the duplicate-add cases possible. The log is cleared afterwards so
    // that setup leaves nothing in it.
    Bus().AddEvent("Win");
    Bus().AddEvent2("InterstitialFailed");
    log.Clear();

    struct Case
    {
        std::function<void()> misuse;
        std::string message;
    };
    // The texts are compared in full, including their uneven spacing, and differ between methods
    // that report the same problem. Invoke with one value after the label goes to the first
    // registry, with two values to the second.
    const std::vector<Case> cases = {
        {[&] { EXPECT_FALSE(Bus().AddEvent("Win")); },
         "Event with name= Win  is already presented in observer"},
        {[&] { EXPECT_FALSE(Bus().RemoveEvent("Nope")); },
         "Event with name= Nope  wasnt presented for removal"},
        {[&] { Bus().RegisterAction("Nope", noop); }, "Event with name= Nope wasnt Added"},
        {[&] { Bus().RemoveAction("Nope", noop); }, "Event with name= Nope wasnt Added"},
        {[&] { Bus().InvokeEvent("Nope", "l", 1); }, "Event with name= Nope  is not present in observer"},
        {[&] { Bus().Invoke("Nope", "l", 1); }, "Event with name=Nope wasnt Added"},
        {[&] { EXPECT_FALSE(Bus().AddEvent2("InterstitialFailed")); },
         "Event with name=InterstitialFailed is already presented in observer"},
        {[&] { EXPECT_FALSE(Bus().RemoveEvent2("Nope")); },
         "Event with name=Nope wasnt presented for removal"},
        {[&] { Bus().RegisterAction("Nope", noop2); }, "Event with name=Nope wasnt Added"},
        {[&] { Bus().RemoveAction("Nope", noop2); }, "Event with name=Nope wasnt Added"},
        {[&] { Bus().Invoke("Nope", "l", 1, 2); }, "Event with name=Nope wasnt Added"},
    };
    for (const auto& c : cases)
    {
        log.Clear();
        c.misuse();
        // Comparing the whole list proves that a misuse logs one error and no more.
        EXPECT_EQ(Errors(), std::vector<std::string>{c.message});
    }
    // Failed calls must leave no trace: looking up Nope in the cases above must not have created
    // an entry for it.
    EXPECT_TRUE(Bus().HasEvent("Win"));
    EXPECT_FALSE(Bus().HasEvent("Nope"));
    EXPECT_FALSE(Bus().HasEvent2("Nope"));
}

TEST_F(EventsObserverTest, SecondAddKeepsTheFirstEntryAndItsListeners)
{
    BusRecorder recorder;
    auto raise = Bus().AddEvent("Win");
    ASSERT_TRUE(raise);
    Bus().RegisterAction("Win", recorder.Listener("a"));
    // The refused add returns an empty callback. The listener registered before it must survive,
    // and the callback from the first add must still reach it.
    EXPECT_FALSE(Bus().AddEvent("Win"));
    raise("LevelComplete", "3");
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"a:LevelComplete:3"});
}

TEST_F(EventsObserverTest, RaisingWithoutListenersIsSilent)
{
    auto raise = Bus().AddEvent("Start");
    // The event is raised in three ways: through its callback, Invoke and InvokeEvent. Having no
    // listeners is normal and is not reported, unlike raising a name that was not added.
    raise("LevelStart", "1");
    Bus().Invoke("Start", "LevelStart", "1");
    Bus().InvokeEvent("Start", "LevelStart", "1");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventsObserverTest, ListenersRunInRegistrationOrderWithTheRaisersLabel)
{
    BusRecorder recorder;
    Bus().AddEvent("Win");
    Bus().RegisterAction("Win", recorder.Listener("first"));
    Bus().RegisterAction("Win", recorder.Listener("second"));
    Bus().InvokeEvent("Win", "LevelComplete", "7");
    // The listeners get the label LevelComplete, not the event name Win. One event can thus be
    // raised under different labels.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"first:LevelComplete:7", "second:LevelComplete:7"}));
}

TEST_F(EventsObserverTest, HandlerRegisteredTwiceRunsTwiceAndOneRemovalLeavesOne)
{
    Listener listener;
    const auto handler = EventsObserver::Action::Bind(&listener, &Listener::OnEvent);
    Bus().AddEvent("Start");
    Bus().RegisterAction("Start", handler);
    // A second Bind with the same owner and routine equals the first, yet the bus does not merge
    // them: both entries are kept and both run.
    Bus().RegisterAction("Start", EventsObserver::Action::Bind(&listener, &Listener::OnEvent));
    Bus().Invoke("Start", "LevelStart", "1");
    EXPECT_EQ(listener.heard.size(), 2u);

    // Removal works with a newly bound handler, so callers need not keep the original. It takes
    // out one entry of the two.
    Bus().RemoveAction("Start", EventsObserver::Action::Bind(&listener, &Listener::OnEvent));
    listener.heard.clear();
    Bus().Invoke("Start", "LevelStart", "2");
    EXPECT_EQ(listener.heard, std::vector<std::string>{"LevelStart=2"});
}

TEST_F(EventsObserverTest, RemovalTakesTheMostRecentOccurrence)
{
    BusRecorder recorder;
    const auto x = recorder.Listener("x");
    const auto y = recorder.Listener("y");
    Bus().AddEvent("Win");
    Bus().RegisterAction("Win", x);
    Bus().RegisterAction("Win", y);
    Bus().RegisterAction("Win", x);
    // The list is x, y, x. Taking out the last x leaves x, y; taking out the first would leave y,
    // x, which the expected order below rules out.
    Bus().RemoveAction("Win", x);
    // The empty value reads as empty text, which is why the expected strings end in a colon.
    Bus().Invoke("Win", "l", {});
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"x:l:", "y:l:"}));
}

TEST_F(EventsObserverTest, IdentityIsOwnerAndRoutineOrTheVeryClosure)
{
    Listener a, b;
    int calls = 0;
    const auto closure =
        EventsObserver::Action::FromClosure([&](const std::string&, const EventValue&) { ++calls; });
    // Same code and same captures as the closure above, but built separately, so it counts as a
    // different handler. To remove a closure, a caller has to keep the Action it registered.
    const auto lookalike =
        EventsObserver::Action::FromClosure([&](const std::string&, const EventValue&) { ++calls; });
    Bus().AddEvent("Fail");
    Bus().RegisterAction("Fail", EventsObserver::Action::Bind(&a, &Listener::OnEvent));
    Bus().RegisterAction("Fail", closure);

    // Neither another owner, another routine, nor a look-alike closure matches.
    Bus().RemoveAction("Fail", EventsObserver::Action::Bind(&b, &Listener::OnEvent));
    Bus().RemoveAction("Fail", EventsObserver::Action::Bind(&a, &Listener::OnOther));
    Bus().RemoveAction("Fail", lookalike);
    EXPECT_EQ(Bus().ListenerCount("Fail"), 2u);
    // Removing a handler that is not in the list is silent as long as the event exists. An unknown
    // event name is what gets reported.
    EXPECT_TRUE(log.Lines().empty());

    Bus().RemoveAction("Fail", closure);
    Bus().Invoke("Fail", "LevelFail", "1");
    EXPECT_EQ(calls, 0);
    // The listener bound to a has to be still in place after the closure was removed, so it hears
    // this raise once.
    EXPECT_EQ(a.heard.size(), 1u);
}

TEST_F(EventsObserverTest, CallbackOfARemovedEventReportsAndCallsNobody)
{
    BusRecorder recorder;
    auto raise = Bus().AddEvent("SubscriptionShow");
    Bus().RegisterAction("SubscriptionShow", recorder.Listener("l"));
    // Removal hands back a non-empty callback when it succeeds; for an unknown name the result is
    // empty.
    auto returned = Bus().RemoveEvent("SubscriptionShow");
    EXPECT_TRUE(returned);
    log.Clear();

    // The old callback outlives its event. Calling it is allowed and gives the same message as
    // Invoke on a name that was not added.
    raise("SubscriptionShow", "1");
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(Errors(), std::vector<std::string>{"Event with name=SubscriptionShow wasnt Added"});

    // A fresh add starts with no listeners and a new callback.
    auto fresh = Bus().AddEvent("SubscriptionShow");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(Bus().ListenerCount("SubscriptionShow"), 0u);
    fresh("SubscriptionShow", "1");
    EXPECT_TRUE(recorder.calls.empty());
}

// One name can exist in both registries at once. The raises, the listeners and the removal of one
// side must not touch the other.
TEST_F(EventsObserverTest, TheTwoRegistriesAreIndependent)
{
    BusRecorder recorder;
    auto raise1 = Bus().AddEvent("InterstitialHiden");
    auto raise2 = Bus().AddEvent2("InterstitialHiden");
    ASSERT_TRUE(raise1);
    ASSERT_TRUE(raise2);
    Bus().RegisterAction("InterstitialHiden", recorder.Listener("one"));
    Bus().RegisterAction("InterstitialHiden", recorder.Listener2("two"));

    raise1("unit", "info");
    raise2("unit", "error", "info");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"one:unit:info", "two:unit:error:info"}));

    Bus().RemoveEvent("InterstitialHiden");
    EXPECT_TRUE(Bus().HasEvent2("InterstitialHiden"));
    EXPECT_EQ(Bus().ListenerCount2("InterstitialHiden"), 1u);
}

TEST_F(EventsObserverTest, RaiseWorksOnTheListAsItStoodWhenItBegan)
{
    std::vector<std::string> calls;
    Bus().AddEvent("RewardedHiden");
    // Declared before it is assigned because the closure refers to it by reference in order to
    // remove itself. By the time the closure runs, the variable holds the finished handler.
    EventsObserver::Action self;
    self = EventsObserver::Action::FromClosure(
        [&](const std::string&, const EventValue&)
        {
            calls.push_back("self");
            Bus().RemoveAction("RewardedHiden", self);
            Bus().RegisterAction("RewardedHiden", EventsObserver::Action::FromClosure(
                                                      [&](const std::string&, const EventValue&)
                                                      { calls.push_back("late"); }));
        });
    Bus().RegisterAction("RewardedHiden", self);
    Bus().RegisterAction("RewardedHiden",
                         EventsObserver::Action::FromClosure([&](const std::string&, const EventValue&)
                                                             { calls.push_back("next"); }));

    Bus().Invoke("RewardedHiden", "unit", {});
    // The raise began with self, next. During it the list becomes next, late, but next must still
    // run although an entry before it has gone, and late has to wait for the following raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "next"}));
    calls.clear();
    Bus().Invoke("RewardedHiden", "unit", {});
    EXPECT_EQ(calls, (std::vector<std::string>{"next", "late"}));
}

TEST_F(EventsObserverTest, ListenerRemovingTheEventDuringARaiseDoesNotStopThatRaise)
{
    std::vector<std::string> calls;
    Bus().AddEvent("Win");
    Bus().RegisterAction("Win", EventsObserver::Action::FromClosure(
                                    [&](const std::string&, const EventValue&)
                                    {
                                        calls.push_back("remover");
                                        Bus().RemoveEvent("Win");
                                    }));
    Bus().RegisterAction("Win", EventsObserver::Action::FromClosure([&](const std::string&, const EventValue&)
                                                                    { calls.push_back("after"); }));
    // The remover deletes the whole event while it is being raised. The raise must still reach the
    // second listener, so it cannot depend on the entry staying in the registry.
    Bus().Invoke("Win", "LevelComplete", "1");
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "after"}));
}

TEST_F(EventsObserverTest, HandlerRegisteredBeforeItsEventIsLost)
{
    BusRecorder recorder;
    // The handler is not kept for later, so components must add their events before others
    // register for them.
    Bus().RegisterAction("Start", recorder.Listener("early"));
    auto raise = Bus().AddEvent("Start");
    raise("LevelStart", "1");
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(EventsObserverTest, AssigningTheBusWorksOnlyBeforeTheFirstRead)
{
    // The fixture may already have read the bus, so it is reset first. After the read through
    // Instance(), a second SetInstance has no effect, and references held elsewhere keep pointing
    // to the same bus.
    EventsObserver::ResetForTests();
    auto mine = std::make_shared<EventsObserver>();
    EventsObserver::SetInstance(mine);
    EXPECT_EQ(&EventsObserver::Instance(), mine.get());
    EventsObserver::SetInstance(std::make_shared<EventsObserver>());
    EXPECT_EQ(&EventsObserver::Instance(), mine.get());
}

TEST_F(EventsObserverTest, ValuesReadAsText)
{
    // A listener that uses the text cannot tell the number 12 from the text 12. For a reward, the
    // test fixes no format beyond the text containing its name.
    EXPECT_EQ(EventValue().ToString(), "");
    EXPECT_EQ(EventValue(12).ToString(), "12");
    EXPECT_EQ(EventValue("12").ToString(), "12");
    EXPECT_NE(EventValue(Sdk::Reward{"coins", 5}).ToString().find("coins"), std::string::npos);
}
} // namespace
