#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>

namespace Korrin::KorrinToolKit::Runtime
{
// A listener of the event bus with an identity: an owner object together with
// its member routine, or a closure made once. Copies are the same handler, so
// a listener removes exactly what it registered; two closures made separately
// are different handlers even when they do the same thing.
template <typename... Args> class BusHandler
{
public:
    using Function = std::function<void(Args...)>;

    BusHandler() = default;

    template <typename Owner> static BusHandler Bind(Owner* owner, void (Owner::*routine)(Args...))
    {
        static_assert(sizeof(routine) <= sizeof(RoutineBytes), "member routine pointer larger than expected");
        BusHandler handler;
        handler._owner = owner;
        handler._ownerType = &TypeTag<Owner>;
        std::memcpy(handler._routine.data(), &routine, sizeof(routine));
        handler._function = [owner, routine](Args... args) { (owner->*routine)(args...); };
        return handler;
    }

    static BusHandler FromClosure(Function function)
    {
        static std::atomic<std::uint64_t> nextClosure{0};
        BusHandler handler;
        handler._closure = ++nextClosure;
        handler._function = std::move(function);
        return handler;
    }

    void operator()(Args... args) const
    {
        if (_function)
            _function(args...);
    }

    bool IsSameHandler(const BusHandler& other) const
    {
        return _owner == other._owner && _ownerType == other._ownerType && _routine == other._routine &&
               _closure == other._closure;
    }

private:
    using RoutineBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    template <typename Owner> static inline const char TypeTag = 0;

    const void* _owner = nullptr;
    const void* _ownerType = nullptr;
    RoutineBytes _routine{};
    std::uint64_t _closure = 0;
    Function _function;
};
} // namespace Korrin::KorrinToolKit::Runtime
