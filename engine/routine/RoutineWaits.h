#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

#include <type_traits>
#include <utility>

// The things a routine can co_await. Each one is only a small record kept in
// the routine's own (pooled) frame while it waits, so waiting allocates nothing.
namespace Engine
{
// Waits a number of seconds of game time (scaled by timeScale) or of real time.
// Even a wait of 0 lasts until the next frame.
class SecondsAwaiter
{
public:
    SecondsAwaiter(float seconds, RoutineWait::Kind kind) : _seconds(seconds), _kind(kind) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle routine) const noexcept
    {
        return routine.promise().SuspendForSeconds(_kind, _seconds);
    }
    void await_resume() const noexcept {}

private:
    float _seconds;
    RoutineWait::Kind _kind;
};

// Resumes in the next frame's routine slot.
class NextFrameAwaiter
{
public:
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle routine) const noexcept { return routine.promise().SuspendForFrame(); }
    void await_resume() const noexcept {}
};

// Resumes once the predicate holds; checked now, then once per frame.
template <typename Predicate> class UntilAwaiter
{
public:
    explicit UntilAwaiter(Predicate predicate) : _predicate(std::move(predicate)) {}
    bool await_ready() { return static_cast<bool>(_predicate()); }
    bool await_suspend(Routine::Handle routine) noexcept
    {
        return routine.promise().SuspendForPredicate(&Check, this);
    }
    void await_resume() const noexcept {}

private:
    static bool Check(void* self)
    {
        return static_cast<bool>(static_cast<UntilAwaiter*>(self)->_predicate());
    }

    Predicate _predicate;
};

// Resumes when another routine ends, by finishing or by being stopped.
class RoutineAwaiter
{
public:
    explicit RoutineAwaiter(RoutineHandle routine) : _routine(routine) {}
    bool await_ready() const { return !_routine.IsRunning(); }
    bool await_suspend(Routine::Handle routine) const noexcept
    {
        return routine.promise().SuspendForRoutine(_routine);
    }
    void await_resume() const noexcept {}

private:
    RoutineHandle _routine;
};

inline SecondsAwaiter Wait(float seconds)
{
    return {seconds, RoutineWait::Kind::GameTime};
}
inline SecondsAwaiter WaitRealtime(float seconds)
{
    return {seconds, RoutineWait::Kind::RealTime};
}
inline NextFrameAwaiter NextFrame()
{
    return {};
}
template <typename Predicate> UntilAwaiter<std::decay_t<Predicate>> Until(Predicate&& predicate)
{
    return UntilAwaiter<std::decay_t<Predicate>>(std::forward<Predicate>(predicate));
}
inline RoutineAwaiter operator co_await(const RoutineHandle& routine)
{
    return RoutineAwaiter(routine);
}
} // namespace Engine
