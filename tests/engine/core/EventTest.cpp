/*
 * These tests pin down who an event calls, in what order, and what happens when listeners or the
 * event itself change during a raise. Handlers append to a shared journal, and each test compares
 * that journal with the exact calls expected. A raise works on the list as it stood at its start,
 * but what happens to a listener removed midway depends on its kind: a living engine object is
 * still called, while lambdas, plain owners and destroyed objects are skipped. The tests also
 * cover connections, copying and owners that vanish without unsubscribing.
 */
#include "engine/core/Event.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Journal = std::vector<std::string>;

// A listener that is an engine object, as the game's components are.
class Listener : public Engine::Object
{
public:
    // The journal is held by reference, so it must outlive the listener.
    Listener(std::string name, Journal& journal) : _name(std::move(name)), _journal(journal) {}

    void OnValue(int value) { _journal.push_back(_name + ":" + std::to_string(value)); }
    void OnOther(int value) { _journal.push_back(_name + " other:" + std::to_string(value)); }
    void OnConst(int value) const { _journal.push_back(_name + " const:" + std::to_string(value)); }

    // Optional hook that lets a test act from inside a running handler, such as changing the
    // event's list.
    std::function<void(int)> extra;
    void OnValueThenExtra(int value)
    {
        // The call is recorded before the hook runs, so entries made by a nested raise come after
        // this one.
        OnValue(value);
        if (extra)
            extra(value);
    }

private:
    std::string _name;
    Journal& _journal;
};

// Not an engine object: the event cannot tell whether it is still alive.
struct PlainListener
{
    Journal* journal;
    void OnValue(int value) { journal->push_back("plain:" + std::to_string(value)); }
};

// Unsubscribes in its destructor, as components do on destruction.
class SelfRemoving : public Engine::Object
{
public:
    SelfRemoving(Engine::Event<int>& event, Journal& journal) : _event(event), _journal(journal)
    {
        _event.Subscribe(this, &SelfRemoving::OnValue);
    }
    // The event is held by reference and used here, so it must still exist when this object is
    // destroyed. The handler passed must match the one subscribed, because both owner and method
    // identify a subscription.
    ~SelfRemoving() override { _event.Unsubscribe(this, &SelfRemoving::OnValue); }
    void OnValue(int value) { _journal.push_back("self:" + std::to_string(value)); }

private:
    Engine::Event<int>& _event;
    Journal& _journal;
};

// Each test gets a fresh journal and event. The journal is declared first, so it is destroyed
// after the event whose handlers write to it.
class EventTest : public ::testing::Test
{
protected:
    Journal journal;
    Engine::Event<int> event;
};

TEST_F(EventTest, CallsMemberHandlersAndLambdasInSubscriptionOrder)
{
    Listener a("a", journal);
    Listener b("b", journal);
    event.Subscribe(&a, &Listener::OnValue);
    auto connection = event.Subscribe([this](int v) { journal.push_back("lambda:" + std::to_string(v)); });
    event.Subscribe(&b, &Listener::OnConst);

    // Raise, the call operator and Invoke are three spellings of the same operation, so each must
    // give the same sequence.
    event.Raise(1);
    event(2);
    event.Invoke(3);

    EXPECT_EQ(journal, (Journal{"a:1", "lambda:1", "b const:1", "a:2", "lambda:2", "b const:2", "a:3",
                                "lambda:3", "b const:3"}));
    EXPECT_EQ(event.ListenerCount(), 3u);
}

TEST_F(EventTest, UnsubscribeRemovesOnlyTheSameOwnerAndHandler)
{
    Listener a("a", journal);
    Listener b("b", journal);
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&a, &Listener::OnOther);
    event.Subscribe(&b, &Listener::OnValue);

    // Removal matches owner and method together: a keeps OnOther, and b keeps the same method that
    // a lost.
    event.Unsubscribe(&a, &Listener::OnValue);
    event.Unsubscribe(&a, &Listener::OnConst); // never subscribed: nothing happens
    event.Raise(1);

    EXPECT_EQ(journal, (Journal{"a other:1", "b:1"}));
}

TEST_F(EventTest, DuplicateSubscriptionsAreCalledTwiceAndRemovedOneAtATime)
{
    Listener a("a", journal);
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&a, &Listener::OnValue);
    event.Raise(1);
    // One call removes one of the two identical entries, so Raise(2) still reaches a once. The
    // second removal empties the list, and Raise(3) adds nothing.
    event.Unsubscribe(&a, &Listener::OnValue);
    event.Raise(2);
    event.Unsubscribe(&a, &Listener::OnValue);
    event.Raise(3);

    EXPECT_EQ(journal, (Journal{"a:1", "a:1", "a:2"}));
    EXPECT_TRUE(event.Empty());
}

TEST_F(EventTest, ConnectionsDisconnectExplicitlyOrWhenScoped)
{
    // Builds a handler that owns a copy of its name, since the parameter is gone by the time the
    // event is raised.
    auto counted = [this](std::string name)
    { return [this, name](int v) { journal.push_back(name + ":" + std::to_string(v)); }; };
    Engine::Connection kept = event.Subscribe(counted("kept"));
    Engine::Connection dropped = event.Subscribe(counted("dropped"));
    {
        // A ScopedConnection disconnects when its block ends, so this listener hears Raise(1) but
        // not Raise(2). A plain Connection has to be disconnected explicitly.
        Engine::ScopedConnection scoped = event.Subscribe(counted("scoped"));
        EXPECT_TRUE(scoped.Connected());
        event.Raise(1);
    }
    dropped.Disconnect();
    EXPECT_FALSE(dropped.Connected());
    dropped.Disconnect(); // twice is harmless
    event.Raise(2);

    EXPECT_EQ(journal, (Journal{"kept:1", "dropped:1", "scoped:1", "kept:2"}));
    EXPECT_TRUE(kept.Connected());
}

TEST_F(EventTest, ConnectionOutlivingItsEventIsHarmless)
{
    Engine::Connection connection;
    {
        Engine::Event<int> local;
        connection = local.Subscribe([](int) {});
        EXPECT_TRUE(connection.Connected());
    }
    // The connection notices that its event is gone, so both the query and the disconnect below
    // must work without it.
    EXPECT_FALSE(connection.Connected());
    connection.Disconnect();
}

TEST_F(EventTest, CopiesStartEmpty)
{
    Listener a("a", journal);
    event.Subscribe(&a, &Listener::OnValue);
    // A copied event takes no listeners from its source, so raising it records nothing.
    Engine::Event<int> copy(event);
    copy.Raise(1);
    Engine::Event<int> assigned;
    Listener b("b", journal);
    assigned.Subscribe(&b, &Listener::OnValue);
    // Assignment neither brings over a from the source nor drops b from the target, so Raise(2)
    // records only "b:2".
    assigned = event;
    assigned.Raise(2);

    EXPECT_TRUE(copy.Empty());
    EXPECT_EQ(journal, (Journal{"b:2"}));
}

// What a raise does when its own listeners change the list while it runs.
struct ChangeDuringRaise
{
    // Also becomes the test's name suffix, so it must be unique and use only characters GoogleTest
    // accepts in names.
    const char* name;
    // A plain function pointer, so the lambdas given here cannot capture; all they need comes in
    // as arguments.
    void (*change)(Engine::Event<int>&, Listener& b, Listener& c, Journal& journal);
    Journal expected;
};

class EventChangeDuringRaiseTest : public ::testing::TestWithParam<ChangeDuringRaise>
{
};

TEST_P(EventChangeDuringRaiseTest, RaiseSeesTheListAsItWasWhenItBegan)
{
    const auto& param = GetParam();
    Journal journal;
    Engine::Event<int> event;
    Listener a("a", journal);
    Listener b("b", journal);
    Listener c("c", journal);
    bool changed = false;
    a.extra = [&](int)
    {
        // std::exchange returns the old flag while setting it, so the change happens only on a's
        // first call. Without this, the nested case would raise again from every nested call and
        // never end.
        if (!std::exchange(changed, true))
            param.change(event, b, c, journal);
    };
    event.Subscribe(&a, &Listener::OnValueThenExtra);
    // b is subscribed after a, so its turn is still to come when a makes the change. c starts
    // unsubscribed, for the case that adds a listener.
    event.Subscribe(&b, &Listener::OnValue);

    event.Raise(1);
    event.Raise(2);

    EXPECT_EQ(journal, param.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, EventChangeDuringRaiseTest,
                         ::testing::Values(
                             // Added during a raise: first called by the next raise.
                             ChangeDuringRaise{"AddedListenerWaitsForNextRaise",
                                               [](Engine::Event<int>& e, Listener&, Listener& c, Journal&)
                                               { e.Subscribe(&c, &Listener::OnValue); },
                                               {"a:1", "b:1", "a:2", "b:2", "c:2"}},
                             // Removed during a raise before its turn: still called by that raise.
                             ChangeDuringRaise{"RemovedObjectListenerStillCalledThisRaise",
                                               [](Engine::Event<int>& e, Listener& b, Listener&, Journal&)
                                               { e.Unsubscribe(&b, &Listener::OnValue); },
                                               {"a:1", "b:1", "a:2"}},
                             ChangeDuringRaise{"ClearedListenersStillCalledThisRaise",
                                               [](Engine::Event<int>& e, Listener&, Listener&, Journal&)
                                               { e.Clear(); },
                                               {"a:1", "b:1"}},
                             // A nested raise sees the removal made before it began.
                             ChangeDuringRaise{"NestedRaiseSeesEarlierRemoval",
                                               [](Engine::Event<int>& e, Listener& b, Listener&, Journal&)
                                               {
                                                   // Within Raise(1), a records "a:1" and b is removed.
                                                   // Raise(10) starts from the shortened list and
                                                   // records only "a:10", then the outer raise
                                                   // continues with its own list and records "b:1".
                                                   // Raise(2) reaches a alone.
                                                   e.Unsubscribe(&b, &Listener::OnValue);
                                                   e.Raise(10);
                                               },
                                               {"a:1", "a:10", "b:1", "a:2"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventTest, ListGrowingDuringARaiseKeepsTheRunningHandlerIntact)
{
    // Enough new listeners to move the list while a handler is still running.
    Listener a("a", journal);
    Listener c("c", journal);
    a.extra = [&](int)
    {
        // All 64 entries are added while a's handler is still on the stack, and none of them may
        // be called by this raise.
        for (int i = 0; i < 64; ++i)
            event.Subscribe(&c, &Listener::OnValue);
    };
    event.Subscribe(&a, &Listener::OnValueThenExtra);
    auto lambda = event.Subscribe(
        [&](int v)
        {
            // The local connection ends with this call but does not remove its listener, which is
            // why the final count includes it. The next line reads captures after the list has
            // grown, so the running lambda must still be intact.
            auto connection = event.Subscribe([](int) {});
            journal.push_back("lambda:" + std::to_string(v));
        });

    event.Raise(1);

    EXPECT_EQ(journal, (Journal{"a:1", "lambda:1"}));
    // The two original listeners, the 64 added by a and the one added by the lambda make 67.
    EXPECT_EQ(event.ListenerCount(), 2u + 64u + 1u);
}

TEST_F(EventTest, LambdaDisconnectedDuringRaiseIsSkipped)
{
    // Declared before the first lambda, which captures it by reference, and filled in once the
    // second subscription exists.
    Engine::Connection second;
    auto first = event.Subscribe(
        [&](int v)
        {
            journal.push_back("first:" + std::to_string(v));
            // Disconnecting a lambda takes effect at once, even within the current raise, unlike
            // unsubscribing an engine object that is still alive.
            second.Disconnect();
        });
    second = event.Subscribe([&](int v) { journal.push_back("second:" + std::to_string(v)); });

    event.Raise(1);

    EXPECT_EQ(journal, (Journal{"first:1"}));
}

TEST_F(EventTest, PlainOwnerUnsubscribedDuringRaiseIsSkipped)
{
    PlainListener plain{&journal};
    // The event cannot check whether a plain owner is alive, so once unsubscribed it must not be
    // called again, even by the raise already running.
    auto first = event.Subscribe([&](int) { event.Unsubscribe(&plain, &PlainListener::OnValue); });
    event.Subscribe(&plain, &PlainListener::OnValue);

    event.Raise(1);

    EXPECT_TRUE(journal.empty());
}

TEST_F(EventTest, DestructionDuringARaiseNeverCallsTheDeadSubscriber)
{
    // The killer runs first, so the doomed listener's turn comes after its death.
    Engine::Event<int> killerFirst;
    auto killer = killerFirst.Subscribe([&](int) { journal.push_back("kill"); });
    std::unique_ptr<SelfRemoving> doomed;
    auto kill = killerFirst.Subscribe([&](int) { doomed.reset(); });
    // Created last so that it subscribes third, behind the lambda that destroys it. Its destructor
    // unsubscribes in the middle of the raise, and its handler must then not run.
    doomed = std::make_unique<SelfRemoving>(killerFirst, journal);
    killerFirst.Raise(1);

    // Called first, then destroyed by the next listener.
    Engine::Event<int> doomedFirst;
    // Here the order is reversed: the object records "self:2" and is destroyed afterwards. It must
    // be gone before doomedFirst goes out of scope, because its destructor uses that event.
    doomed = std::make_unique<SelfRemoving>(doomedFirst, journal);
    auto killAfter = doomedFirst.Subscribe([&](int) { doomed.reset(); });
    doomedFirst.Raise(2);

    EXPECT_EQ(journal, (Journal{"kill", "self:2"}));
    EXPECT_EQ(doomed, nullptr);
    // Only the two lambdas remain here, and only one on the other event, as each destroyed object
    // removed its own entry.
    EXPECT_EQ(killerFirst.ListenerCount(), 2u);
    EXPECT_EQ(doomedFirst.ListenerCount(), 1u);
}

TEST_F(EventTest, OwnerDestroyedWithoutUnsubscribingIsReportedAndDropped)
{
#ifdef NDEBUG
    GTEST_SKIP() << "only checked builds look up every owner";
#endif
    Engine::LogCapture log;
    auto listener = std::make_unique<Listener>("gone", journal);
    event.Subscribe(listener.get(), &Listener::OnValue);
    // Listener has no unsubscribing destructor, so the event still holds an entry for a dead
    // owner. The next raise has to detect this, log it, skip the call and drop the entry.
    listener.reset();

    event.Raise(1);

    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(event.Empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "destroyed without unsubscribing"));
}

TEST_F(EventTest, EventDestroyedByItsOwnListenerEndsTheRaiseSafely)
{
    auto owned = std::make_unique<Engine::Event<int>>();
    auto first = owned->Subscribe(
        [&](int v)
        {
            journal.push_back("first:" + std::to_string(v));
            // Destroys the event while its own Raise is running. The lambda does nothing
            // afterwards, and the raise must end without going on to b.
            owned.reset();
        });
    Listener b("b", journal);
    owned->Subscribe(&b, &Listener::OnValue);

    owned->Raise(1);

    // Whoever owned the event is gone, so nobody else hears from it.
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(journal, (Journal{"first:1"}));
    // Destroying the event also ends the connections made from it, even one whose handler was
    // running at the time.
    EXPECT_FALSE(first.Connected());
}

TEST_F(EventTest, LargeLambdasAndReferenceArguments)
{
    struct Big
    {
        char bytes[200] = {};
    };
    // Captured by value, so the handler itself is over 200 bytes. Reading the last byte later
    // shows that the whole capture was stored.
    Big big;
    big.bytes[199] = 7;
    Engine::Event<const std::string&> text;
    std::string seen;
    auto connection =
        text.Subscribe([big, &seen](const std::string& s) { seen = s + std::to_string(big.bytes[199]); });
    // The temporary string made from "x" lives until Raise returns, long enough for the handler's
    // reference. The char 7 is promoted to int by std::to_string, giving "x7".
    text.Raise("x");
    EXPECT_EQ(seen, "x7");
}

TEST_F(EventTest, SubscribingWithoutOwnerOrMethodIsReported)
{
    Engine::LogCapture log;
    Listener a("a", journal);
    // The casts give the null owner and null method a type so that the template can deduce its
    // arguments. Each attempt logs one warning and adds no entry.
    event.Subscribe(static_cast<Listener*>(nullptr), &Listener::OnValue);
    event.Subscribe(&a, static_cast<void (Listener::*)(int)>(nullptr));
    event.Raise(1);
    EXPECT_TRUE(event.Empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2u);
}

TEST_F(EventTest, SlotsAreReusedAfterRemoval)
{
    Listener a("a", journal);
    // After 100 add and remove rounds, a single subscription must produce a single call, so no
    // earlier entry may have come back to life.
    for (int i = 0; i < 100; ++i)
    {
        event.Subscribe(&a, &Listener::OnValue);
        event.Unsubscribe(&a, &Listener::OnValue);
    }
    event.Subscribe(&a, &Listener::OnValue);
    event.Raise(5);
    EXPECT_EQ(journal, (Journal{"a:5"}));
}
} // namespace
