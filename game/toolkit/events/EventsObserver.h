#pragma once

#include "game/toolkit/events/BusHandler.h"
#include "game/toolkit/events/EventData.h"
#include "game/toolkit/events/EventValue.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace Korrin::KorrinToolKit::Runtime
{
// The toolkit's process-wide event bus, keyed by event name. An owner adds an
// event and keeps the raising callback it gets back; listeners register
// handlers on the name. One-value and two-value events live in separate
// registries, so the same name may exist in both as different events.
// Nothing here fails loudly: misuse is reported to the toolkit's debug log.
class EventsObserver : public std::enable_shared_from_this<EventsObserver>
{
public:
    using Action = BusHandler<const std::string&, const EventValue&>;
    using Action2 = BusHandler<const std::string&, const EventValue&, const EventValue&>;
    // Empty when there is no callback to give ("none").
    using RaiseCallback = std::function<void(const std::string&, const EventValue&)>;
    using RaiseCallback2 = std::function<void(const std::string&, const EventValue&, const EventValue&)>;

    // The first read creates the bus.
    static EventsObserver& Instance();
    // Takes effect only while no bus exists yet.
    static void SetInstance(std::shared_ptr<EventsObserver> observer);
    // Forgets the bus (tests); raising callbacks of the old one then do nothing.
    static void ResetForTests();

    RaiseCallback AddEvent(const std::string& name);
    RaiseCallback RemoveEvent(const std::string& name);
    void RegisterAction(const std::string& name, const Action& handler);
    void RemoveAction(const std::string& name, const Action& handler);
    void Invoke(const std::string& name, const std::string& label, const EventValue& value);
    void InvokeEvent(const std::string& name, const std::string& label, const EventValue& value);

    RaiseCallback2 AddEvent2(const std::string& name);
    RaiseCallback2 RemoveEvent2(const std::string& name);
    void RegisterAction(const std::string& name, const Action2& handler);
    void RemoveAction(const std::string& name, const Action2& handler);
    void Invoke(const std::string& name, const std::string& label, const EventValue& first,
                const EventValue& second);

    bool HasEvent(const std::string& name) const { return _events.count(name) > 0; }
    bool HasEvent2(const std::string& name) const { return _events2.count(name) > 0; }
    // Listeners of a one-value / two-value event (0 when absent).
    std::size_t ListenerCount(const std::string& name) const;
    std::size_t ListenerCount2(const std::string& name) const;

private:
    using Entry = EventData<Action, RaiseCallback>;
    using Entry2 = EventData<Action2, RaiseCallback2>;

    std::unordered_map<std::string, Entry> _events;
    std::unordered_map<std::string, Entry2> _events2;
};
} // namespace Korrin::KorrinToolKit::Runtime
