/*
 * A bus of named events, in two separate maps: one for events with a single value and one for
 * events with two. Adding an event returns a callback to its owner; calling it goes through
 * Invoke, which looks the name up and calls the listeners in registration order. An event must be
 * added before listeners can register. Unknown or duplicate names are logged and otherwise
 * ignored, with an empty callback where one is returned.
 */
#include "game/toolkit/events/EventsObserver.h"

#include "game/toolkit/core/KorrinGamesLoger.h"

#include <algorithm>

namespace Korrin::KorrinToolKit::Runtime
{
namespace
{
// Like the toolkit root, the bus outlives every static that its users touch
// when they let go of it, so it is never destroyed at exit.
std::shared_ptr<EventsObserver>& Holder()
{
    static auto* observer = new std::shared_ptr<EventsObserver>();
    return *observer;
}

// Removes the most recently registered occurrence, so a handler registered
// twice and removed once stays registered once.
template <typename Handler> void RemoveLast(std::vector<Handler>& handlers, const Handler& handler)
{
    auto it = std::find_if(handlers.rbegin(), handlers.rend(),
                           [&handler](const Handler& h) { return h.IsSameHandler(handler); });
    // A reverse iterator's base lies one past its element, hence the std::next. For A, B, A,
    // removing A erases the last one and leaves A, B. An unknown handler changes nothing.
    if (it != handlers.rend())
        handlers.erase(std::next(it).base());
}
} // namespace

EventsObserver& EventsObserver::Instance()
{
    auto& observer = Holder();
    if (!observer)
        observer = std::make_shared<EventsObserver>();
    return *observer;
}

// Takes effect only while no bus exists, so it must come before the first Instance call;
// afterwards the existing bus stays.
void EventsObserver::SetInstance(std::shared_ptr<EventsObserver> observer)
{
    if (!Holder() && observer)
        Holder() = std::move(observer);
}

void EventsObserver::ResetForTests()
{
    // Raising callbacks hold weak references, so those of the old bus do nothing once it is gone.
    Holder().reset();
}

EventsObserver::RaiseCallback EventsObserver::AddEvent(const std::string& name)
{
    // A name has one owner: the second caller gets an empty callback and the first owner's event
    // and listeners stay as they were.
    if (_events.count(name))
    {
        KorrinGamesLoger::DebugError("Event with name= " + name + "  is already presented in observer");
        return {};
    }
    // The bus stores this callback itself, so a strong reference would keep it alive for ever.
    // weak_from_this needs the bus to be held by a shared_ptr; otherwise the callback does
    // nothing.
    RaiseCallback raise = [weak = weak_from_this(), name](const std::string& label, const EventValue& value)
    {
        // The locked pointer keeps the bus alive during the raise, even if a listener resets the
        // shared instance.
        if (auto observer = weak.lock())
            observer->Invoke(name, label, value);
    };
    _events[name] = Entry{{}, raise};
    return raise;
}

EventsObserver::RaiseCallback EventsObserver::RemoveEvent(const std::string& name)
{
    auto it = _events.find(name);
    if (it == _events.end())
    {
        KorrinGamesLoger::DebugError("Event with name= " + name + "  wasnt presented for removal");
        return {};
    }
    // The callback is moved out before its entry is erased. It can still be called, but then finds
    // no event and logs an error, unless the name has been added again.
    RaiseCallback raise = std::move(it->second.connectionCallBack);
    _events.erase(it);
    return raise;
}

void EventsObserver::RegisterAction(const std::string& name, const Action& handler)
{
    auto it = _events.find(name);
    if (it == _events.end())
    {
        KorrinGamesLoger::DebugError("Event with name= " + name + " wasnt Added");
        return;
    }
    // Duplicates are kept: a handler registered twice is called twice per raise.
    it->second.registredActions.push_back(handler);
}

void EventsObserver::RemoveAction(const std::string& name, const Action& handler)
{
    auto it = _events.find(name);
    if (it == _events.end())
    {
        KorrinGamesLoger::DebugError("Event with name= " + name + " wasnt Added");
        return;
    }
    RemoveLast(it->second.registredActions, handler);
}

void EventsObserver::Invoke(const std::string& name, const std::string& label, const EventValue& value)
{
    auto it = _events.find(name);
    if (it == _events.end())
    {
        KorrinGamesLoger::DebugError("Event with name=" + name + " wasnt Added");
        return;
    }
    if (it->second.registredActions.empty())
        return;
    // Listeners may register or remove handlers (even the event) while we call
    // them: the raise goes on with the list as it stood when it began.
    const auto listeners = it->second.registredActions;
    for (const auto& listener : listeners)
        listener(label, value);
}

// Raises an event by name for code that doesn't hold the owner's callback.
void EventsObserver::InvokeEvent(const std::string& name, const std::string& label, const EventValue& value)
{
    auto it = _events.find(name);
    if (it == _events.end() || !it->second.connectionCallBack)
    {
        KorrinGamesLoger::DebugError("Event with name= " + name + "  is not present in observer");
        return;
    }
    // Copied because a listener may remove the event, which would destroy the stored callback
    // while it runs.
    const RaiseCallback raise = it->second.connectionCallBack;
    raise(label, value);
}

// Two-value events have their own map, so a name may exist in both; adding or removing it in one
// leaves the other alone.
EventsObserver::RaiseCallback2 EventsObserver::AddEvent2(const std::string& name)
{
    if (_events2.count(name))
    {
        KorrinGamesLoger::DebugError("Event with name=" + name + " is already presented in observer");
        return {};
    }
    RaiseCallback2 raise = [weak = weak_from_this(), name](const std::string& label, const EventValue& first,
                                                           const EventValue& second)
    {
        if (auto observer = weak.lock())
            observer->Invoke(name, label, first, second);
    };
    _events2[name] = Entry2{{}, raise};
    return raise;
}

EventsObserver::RaiseCallback2 EventsObserver::RemoveEvent2(const std::string& name)
{
    auto it = _events2.find(name);
    if (it == _events2.end())
    {
        KorrinGamesLoger::DebugError("Event with name=" + name + " wasnt presented for removal");
        return {};
    }
    RaiseCallback2 raise = std::move(it->second.connectionCallBack);
    _events2.erase(it);
    return raise;
}

// The handler's type picks the map: an Action2 is looked up only among the two-value events.
void EventsObserver::RegisterAction(const std::string& name, const Action2& handler)
{
    auto it = _events2.find(name);
    if (it == _events2.end())
    {
        KorrinGamesLoger::DebugError("Event with name=" + name + " wasnt Added");
        return;
    }
    it->second.registredActions.push_back(handler);
}

void EventsObserver::RemoveAction(const std::string& name, const Action2& handler)
{
    auto it = _events2.find(name);
    if (it == _events2.end())
    {
        KorrinGamesLoger::DebugError("Event with name=" + name + " wasnt Added");
        return;
    }
    RemoveLast(it->second.registredActions, handler);
}

void EventsObserver::Invoke(const std::string& name, const std::string& label, const EventValue& first,
                            const EventValue& second)
{
    auto it = _events2.find(name);
    if (it == _events2.end())
    {
        KorrinGamesLoger::DebugError("Event with name=" + name + " wasnt Added");
        return;
    }
    if (it->second.registredActions.empty())
        return;
    // A copy again, so listeners can change the registrations during the raise; a handler removed
    // midway is still called this time.
    const auto listeners = it->second.registredActions;
    for (const auto& listener : listeners)
        listener(label, first, second);
}

// Gives 0 both for an unknown name and for an event without listeners, and logs nothing.
std::size_t EventsObserver::ListenerCount(const std::string& name) const
{
    auto it = _events.find(name);
    return it == _events.end() ? 0 : it->second.registredActions.size();
}

std::size_t EventsObserver::ListenerCount2(const std::string& name) const
{
    auto it = _events2.find(name);
    return it == _events2.end() ? 0 : it->second.registredActions.size();
}
} // namespace Korrin::KorrinToolKit::Runtime
