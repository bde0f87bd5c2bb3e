#pragma once

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine
{
class Component;
class SceneObject;
struct Time;

// Runs the engine's routines. Each routine belongs to the component that
// started it (or to nobody); the scheduler resumes it in the routine slot of
// the frame once its wait is over, and never resumes one whose owner has been
// destroyed or whose object is inactive: such a routine is stopped instead.
// Stopping a routine destroys its frame, so its locals' destructors run.
class RoutineScheduler
{
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait and returns its handle.
    // Refused (null handle, warning) for an empty routine or an owner whose
    // object is inactive. The frame a wait starts in is read from the owner's
    // clock; a routine nobody owns counts from the last frame run.
    RoutineHandle Start(Routine routine, const Component* owner = nullptr);
    // Stopping a routine that has ended, or a null handle, does nothing. A
    // routine that stops itself runs on to its next wait and ends there.
    void Stop(const RoutineHandle& handle);
    // Stops (destroys) every routine started by this component.
    void StopAllOwnedBy(const Component& owner);
    void StopAll();

    // Resumes every routine whose wait is over (once per frame, after Update),
    // in slot order, which is the same on every run of the same game.
    void Run(const Time& time);

    std::size_t ActiveCount() const { return _liveCount; }
    bool IsRunning(const RoutineHandle& handle) const;

    // The live scheduler a handle was issued by, or nullptr.
    static RoutineScheduler* SchedulerOf(const RoutineHandle& handle);

private:
    struct Slot
    {
        Routine::Handle frame;
        ObjectId owner; // null for routines nobody owns
        // The owner's object, read only while the owner resolves: a
        // component stays on one object for life, and skipping the
        // component itself saves a cache miss per resume.
        const SceneObject* object = nullptr;
        bool owned = false;
        bool executing = false;     // on the call stack right now: destroying it must wait
        bool stopRequested = false; // stopped while executing
        std::uint32_t generation = 1;
    };

    bool IsLive(std::uint32_t index, std::uint32_t generation) const;
    bool OwnerAllowsResume(const Slot& slot) const;
    static bool WaitIsOver(Routine::promise_type& routine, const Time& time);
    void Resume(std::uint32_t index);
    void Finish(std::uint32_t index);
    void StopSlot(std::uint32_t index);
    void ResumeRoutineWaiters(const Time& time);
    RoutineHandle MakeHandle(std::uint32_t index) const;

    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    std::size_t _liveCount = 0;
    // The frame as best known: the one being run, the owner's clock when a
    // routine is started, else the last frame run. A routine records the
    // frame it suspended in and is not resumed in that frame, which is what
    // makes "wait 0 s" and NextFrame last until the next frame.
    int _frame = 0;
    bool _ended = false; // a routine ended during the current Run
    std::uint32_t _registryIndex = 0;
    std::uint32_t _registryGeneration = 0;
};
} // namespace Engine
