#pragma once

#include "engine/routine/RoutineHandle.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>

namespace Engine
{
class RoutineScheduler;

// What a suspended routine waits for; written by the awaitables in
// RoutineWaits.h and checked by the scheduler once per frame.
struct RoutineWait
{
    enum class Kind : std::uint8_t
    {
        NextFrame,
        GameTime,
        RealTime,
        Predicate,
        Routine,
    };

    Kind kind = Kind::NextFrame;
    float seconds = 0.0f;
    bool (*predicate)(void* context) = nullptr;
    void* context = nullptr;
    RoutineHandle routine;
};

// The return type of a routine: a coroutine that the frame loop resumes in
// its routine slot, after Update.
//
//     Routine Fire() { while (true) { co_await Wait(0.2f); Shoot(); } }
//
// Calling the function only builds the frame; nothing runs until it is given
// to Component::StartRoutine, which runs it up to its first wait at once.
// Frames come from a pool, so starting routines in a steady game allocates
// nothing.
class Routine
{
public:
    struct promise_type
    {
        // Set by the scheduler when the routine starts.
        RoutineScheduler* scheduler = nullptr;
        const int* clock = nullptr; // the scheduler's current frame
        std::uint32_t slot = 0;
        RoutineHandle self;
        // What it waits for and the frame it began waiting in. Kept here, in
        // the frame the scheduler touches anyway to resume it.
        RoutineWait wait;
        int suspendedFrame = -1;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;

        // The awaitables record their wait here. False means "do not suspend".
        bool SuspendForFrame() noexcept
        {
            wait.kind = RoutineWait::Kind::NextFrame;
            return Suspended();
        }
        bool SuspendForSeconds(RoutineWait::Kind kind, float seconds) noexcept
        {
            wait.kind = kind;
            wait.seconds = seconds >= 0.0f ? seconds : SanitisedSeconds(seconds);
            return Suspended();
        }
        bool SuspendForPredicate(bool (*predicate)(void*), void* context) noexcept
        {
            wait.kind = RoutineWait::Kind::Predicate;
            wait.predicate = predicate;
            wait.context = context;
            return Suspended();
        }
        bool SuspendForRoutine(const RoutineHandle& routine) noexcept
        {
            if (routine == self)
                return RefuseWaitOnSelf();
            wait.kind = RoutineWait::Kind::Routine;
            wait.routine = routine;
            return Suspended();
        }

        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

    private:
        bool Suspended() noexcept
        {
            if (!clock)
                return false;
            suspendedFrame = *clock;
            return true;
        }
        static float SanitisedSeconds(float seconds) noexcept; // negative -> 0, NaN -> 0 with a warning
        static bool RefuseWaitOnSelf() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine never started is destroyed with this object.
    ~Routine();

    bool IsValid() const { return static_cast<bool>(_handle); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : _handle(handle) {}
    // Hands the frame over to the scheduler.
    Handle Release()
    {
        Handle handle = _handle;
        _handle = {};
        return handle;
    }

    Handle _handle;
};
} // namespace Engine

// Routine code needs the waits wherever it needs Routine.
#include "engine/routine/RoutineWaits.h"
