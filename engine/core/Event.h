#pragma once

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine
{
namespace Detail
{
// Listener storage shared by an event, the raises running on it and the
// connections handed out for it. Counted by hand (main thread only) so that a
// raise can keep it alive for a few nanoseconds without atomics.
class EventCoreBase
{
public:
    virtual ~EventCoreBase() = default;
    virtual void Disconnect(std::uint64_t id) = 0;
    virtual bool IsConnected(std::uint64_t id) const = 0;

    static void Retain(EventCoreBase* core)
    {
        if (core)
            ++core->_references;
    }
    static void Release(EventCoreBase* core)
    {
        if (core && --core->_references == 0 && core->depth == 0)
            delete core;
    }

protected:
    bool Unreferenced() const { return _references == 0; }

    int depth = 0; // raises under way; a running raise keeps the core alive

private:
    int _references = 1;
};
} // namespace Detail

// A handle to one lambda subscription. Disconnect() removes it; copies name the
// same subscription. Safe to use after the event itself is gone.
class Connection
{
public:
    Connection() = default;
    Connection(const Connection& other);
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection other) noexcept;
    ~Connection();

    void Disconnect();
    bool Connected() const;

private:
    template <typename... Args> friend class Event;
    Connection(Detail::EventCoreBase* core, std::uint64_t id);

    Detail::EventCoreBase* _core = nullptr;
    std::uint64_t _id = 0;
};

// A connection that disconnects when it goes out of scope, for subscribers
// whose lambdas capture `this`.
class ScopedConnection
{
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection) : _connection(std::move(connection)) {}
    ScopedConnection(ScopedConnection&&) noexcept = default;
    ScopedConnection& operator=(ScopedConnection&& other) noexcept;
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { _connection.Disconnect(); }

    void Disconnect() { _connection.Disconnect(); }
    bool Connected() const { return _connection.Connected(); }
    // Gives up ownership without disconnecting.
    Connection Release() { return std::exchange(_connection, Connection{}); }

private:
    Connection _connection;
};

// The multicast callback behind the game's `On...` members.
//
// A raise calls the listeners that were subscribed when it began, in the order
// they subscribed; listeners added during a raise wait for the next one. A
// member handler of an engine object that is unsubscribed during a raise is
// still called by that raise, as multicast delegates do and as the game's
// handlers expect - unless its object has been destroyed meanwhile: such a
// handler is checked against the object table before the call, so an owner
// deleted mid-raise (it unsubscribes in its destructor) is never reached.
// Checked builds look up every owner and report one destroyed without
// unsubscribing. Lambdas and handlers of plain objects removed during a raise
// are skipped, since nothing tells us whether what they point at still exists.
// Main thread only.
//
// Raising allocates nothing. Subscribing may allocate until the listener
// storage has grown to its working size; removed slots are reused.
// Copying an event gives an empty one: listeners belong to the instance.
template <typename... Args> class Event
{
public:
    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    ~Event()
    {
        if (!_core)
            return;
        _core->RemoveAll(true);
        Detail::EventCoreBase::Release(_core);
    }

    template <typename Owner, typename Method>
    requires std::is_member_function_pointer_v<Method> && std::is_invocable_v<Method, Owner*, Args&...>
    void Subscribe(Owner* owner, Method method)
    {
        if (!owner || !method)
        {
            Log::Warning("Event: a member handler needs an owner and a method; not subscribed");
            return;
        }
        Core().AddMember(owner, method);
    }

    // Removes the most recent subscription of this owner and handler, as `-=`
    // does; nothing happens when there is none.
    template <typename Owner, typename Method>
    requires std::is_member_function_pointer_v<Method>
    void Unsubscribe(Owner* owner, Method method)
    {
        if (!_core || !owner)
            return;
        _core->RemoveMember(owner, method);
    }

    template <typename Function>
    requires(!std::is_member_function_pointer_v<std::decay_t<Function>>) &&
        std::is_invocable_v<std::decay_t<Function>&, Args&...> Connection Subscribe(Function&& function)
    {
        auto& core = Core();
        std::uint64_t id = core.AddFunction(std::forward<Function>(function));
        Detail::EventCoreBase::Retain(&core);
        return Connection(&core, id);
    }

    void Raise(Args... args)
    {
        if (!_core)
            return;
        _core->Raise(args...);
    }
    void Invoke(Args... args) { Raise(args...); }
    void operator()(Args... args) { Raise(args...); }

    // Removes every listener (during a raise, with the same rules as
    // Unsubscribe).
    void Clear()
    {
        if (_core)
            _core->RemoveAll(false);
    }
    std::size_t ListenerCount() const { return _core ? _core->liveCount : 0; }
    bool Empty() const { return ListenerCount() == 0; }

private:
    static constexpr std::size_t InlineSize = 48;
    static constexpr std::uint64_t NotRemoved = ~std::uint64_t{0};

    // Where a listener's callable lives. Never moves while subscribed, so a
    // raise can call it even if the listener list grows meanwhile.
    struct Slot
    {
        using Destroyer = void (*)(Slot&);
        using Matcher = bool (*)(const Slot&, const void* method);

        alignas(std::max_align_t) unsigned char storage[InlineSize];
        void* heap = nullptr; // callables too big for the inline storage
        void* owner = nullptr;
        Destroyer destroy = nullptr;
        Matcher matches = nullptr; // member handlers only
        std::uint64_t id = 0;
        bool removed = false;

        void Reset()
        {
            if (destroy)
                destroy(*this);
            destroy = nullptr;
            matches = nullptr;
            heap = nullptr;
            owner = nullptr;
            removed = false;
        }
    };

    // What a raise reads per listener, kept contiguous. A member handler is
    // called from here directly; a lambda through its slot.
    struct Entry
    {
        using Invoker = void (*)(const Entry&, Args&...);

        Invoker invoke = nullptr;
        void* context = nullptr; // the owner, or the stored lambda
        alignas(void*) unsigned char method[2 * sizeof(void*)];
        Slot* slot = nullptr;
        const Object* ownerObject = nullptr; // member handlers of engine objects
        ObjectId ownerId;
        // The last raise that still calls it; NotRemoved while subscribed.
        std::uint64_t removedEpoch = NotRemoved;
    };

    class EventCore : public Detail::EventCoreBase
    {
    public:
        ~EventCore() override
        {
            for (auto& slot : slots)
                slot->Reset();
        }

        template <typename Owner, typename Method> void AddMember(Owner* owner, Method method)
        {
            using Class = MethodClass<Method>;
            Class* target = owner;
            Entry& entry = NewEntry();
            Slot& slot = *entry.slot;
            static_assert(sizeof(Method) <= InlineSize);
            ::new (static_cast<void*>(slot.storage)) Method(method);
            slot.owner = const_cast<void*>(static_cast<const void*>(target));
            slot.matches = MatcherFor<Method>();
            if constexpr (std::is_base_of_v<Object, std::remove_const_t<Class>>)
            {
                entry.ownerObject = target;
                entry.ownerId = static_cast<const Object*>(target)->Id();
            }
            static_assert(sizeof(Method) <= sizeof(entry.method));
            std::memcpy(entry.method, &method, sizeof(Method));
            entry.context = slot.owner;
            // The entry may move while the handler runs (a listener added
            // meanwhile), so everything is read from it before the call.
            entry.invoke = [](const Entry& e, Args&... args)
            {
                Method handler;
                std::memcpy(&handler, e.method, sizeof(Method));
                std::invoke(handler, static_cast<Class*>(e.context), args...);
            };
        }

        template <typename Owner, typename Method> void RemoveMember(Owner* owner, Method method)
        {
            using Class = MethodClass<Method>;
            const void* target = static_cast<Class*>(owner);
            const auto matcher = MatcherFor<Method>();
            for (std::size_t i = entries.size(); i-- > 0;)
            {
                const Slot& slot = *entries[i].slot;
                if (slot.removed || slot.owner != target || slot.matches != matcher ||
                    !slot.matches(slot, &method))
                    continue;
                Remove(entries[i], false);
                CompactIfIdle();
                return;
            }
        }

        template <typename Function> std::uint64_t AddFunction(Function&& function)
        {
            using Stored = std::decay_t<Function>;
            Entry& entry = NewEntry();
            Slot& slot = *entry.slot;
            if constexpr (sizeof(Stored) <= InlineSize && alignof(Stored) <= alignof(std::max_align_t))
            {
                entry.context =
                    ::new (static_cast<void*>(slot.storage)) Stored(std::forward<Function>(function));
                entry.invoke = [](const Entry& e, Args&... args)
                { (*static_cast<Stored*>(e.context))(args...); };
                slot.destroy = [](Slot& s) { std::launder(reinterpret_cast<Stored*>(s.storage))->~Stored(); };
            }
            else
            {
                slot.heap = new Stored(std::forward<Function>(function));
                entry.context = slot.heap;
                entry.invoke = [](const Entry& e, Args&... args)
                { (*static_cast<Stored*>(e.context))(args...); };
                slot.destroy = [](Slot& s) { delete static_cast<Stored*>(s.heap); };
            }
            return slot.id;
        }

        void Disconnect(std::uint64_t id) override
        {
            for (auto& entry : entries)
                if (entry.slot->id == id && !entry.slot->removed)
                {
                    Remove(entry, true);
                    CompactIfIdle();
                    return;
                }
        }

        bool IsConnected(std::uint64_t id) const override
        {
            for (const auto& entry : entries)
                if (entry.slot->id == id && !entry.slot->removed)
                    return true;
            return false;
        }

        void RemoveAll(bool hard)
        {
            for (auto& entry : entries)
                if (!entry.slot->removed)
                    Remove(entry, hard);
            CompactIfIdle();
        }

        void Raise(Args&... args)
        {
            ++depth;
            const std::uint64_t epoch = currentEpoch;
            // Listeners added during this raise land past this count, and
            // nothing is compacted away while a raise runs.
            const std::size_t count = entries.size();
            for (std::size_t i = 0; i < count; ++i)
            {
                Entry& entry = entries[i];
                if ((CheckEveryOwner || entry.removedEpoch != NotRemoved) && !StillCalled(entry, epoch))
                    continue;
                entry.invoke(entry, args...);
            }
            if (--depth > 0)
                return;
            if (dirty)
                Compact();
            if (Unreferenced())
                delete this;
        }

        std::vector<Entry> entries;
        std::vector<std::unique_ptr<Slot>> slots; // in step with entries
        std::vector<std::unique_ptr<Slot>> spare;
        std::size_t liveCount = 0;
        std::uint64_t currentEpoch = 1;
        std::uint64_t nextId = 1;
        bool dirty = false;

    private:
        template <typename Method> struct MethodClassOf;
        template <typename R, typename C, typename... P> struct MethodClassOf<R (C::*)(P...)>
        {
            using Type = C;
        };
        template <typename R, typename C, typename... P> struct MethodClassOf<R (C::*)(P...) const>
        {
            using Type = const C;
        };
        template <typename R, typename C, typename... P> struct MethodClassOf<R (C::*)(P...) noexcept>
        {
            using Type = C;
        };
        template <typename R, typename C, typename... P> struct MethodClassOf<R (C::*)(P...) const noexcept>
        {
            using Type = const C;
        };
        template <typename Method> using MethodClass = typename MethodClassOf<Method>::Type;

        // One matcher per handler type, so its address tells types apart.
        template <typename Method> static typename Slot::Matcher MatcherFor()
        {
            return [](const Slot& s, const void* other) {
                return *std::launder(reinterpret_cast<const Method*>(s.storage)) ==
                       *static_cast<const Method*>(other);
            };
        }

        // Looking an owner up costs a call into the object table, so a raise
        // only does it for handlers unsubscribed during it - the case of an
        // owner destroyed mid-raise. Checked builds look every owner up, to
        // catch one destroyed without unsubscribing.
#ifdef NDEBUG
        static constexpr bool CheckEveryOwner = false;
#else
        static constexpr bool CheckEveryOwner = true;
#endif

        bool StillCalled(Entry& entry, std::uint64_t epoch)
        {
            if (entry.removedEpoch < epoch)
                return false;
            if (!entry.ownerObject || Object::Resolve(entry.ownerId) == entry.ownerObject)
                return true;
            if (!entry.slot->removed)
            {
                Log::Error("Event: a listener was destroyed without unsubscribing; dropped");
                Remove(entry, true);
            }
            entry.removedEpoch = 0;
            return false;
        }

        Entry& NewEntry()
        {
            std::unique_ptr<Slot> slot;
            if (!spare.empty())
            {
                slot = std::move(spare.back());
                spare.pop_back();
            }
            else
            {
                slot = std::make_unique<Slot>();
            }
            slot->id = nextId++;
            slot->removed = false;
            ++liveCount;
            Entry& entry = entries.emplace_back();
            entry.slot = slot.get();
            slots.push_back(std::move(slot));
            return entry;
        }

        // A soft removal lets a raise under way still call an engine object's
        // handler (its owner is checked first); everything else is cut at once.
        void Remove(Entry& entry, bool hard)
        {
            entry.slot->removed = true;
            --liveCount;
            dirty = true;
            if (hard || !entry.ownerObject)
            {
                entry.removedEpoch = 0;
                return;
            }
            // Raises begun so far still call it; the epoch moves on so that
            // raises begun from now on do not.
            entry.removedEpoch = currentEpoch++;
        }

        void CompactIfIdle()
        {
            if (depth == 0 && dirty)
                Compact();
        }

        void Compact()
        {
            dirty = false;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < entries.size(); ++i)
            {
                if (slots[i]->removed)
                {
                    slots[i]->Reset();
                    spare.push_back(std::move(slots[i]));
                    continue;
                }
                if (kept != i)
                {
                    entries[kept] = entries[i];
                    slots[kept] = std::move(slots[i]);
                }
                ++kept;
            }
            entries.resize(kept);
            slots.resize(kept);
        }
    };

    EventCore& Core()
    {
        if (!_core)
            _core = new EventCore();
        return *_core;
    }

    EventCore* _core = nullptr;
};
} // namespace Engine
