/*
 * Keeps suspended coroutines in a table of slots and resumes them when their waits are over. Start
 * fills a slot and runs the routine to its first wait; Run then visits the slots once a frame, and
 * a routine that finishes or is stopped leaves through Finish, which frees the slot and raises its
 * generation so old handles stop matching. A routine on the call stack is only marked when stopped
 * and is finished after it returns. Because routine code can start others and grow the table,
 * slots are looked up again by index after such calls. A process-wide registry leads from a handle
 * to its scheduler.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/core/Log.h"
#include "engine/routine/RoutineFramePool.h"
#include "engine/scene/Component.h"
#include "engine/time/Time.h"

#include <exception>

namespace Engine
{
namespace
{
// A time wait within this much of its end counts as over, so that waits of
// whole frames do not slip a frame to float rounding (12 x 1/60 < 0.2).
constexpr float WaitTolerance = 1e-6f;

// Live schedulers, so that handles can outlive theirs and read as ended.
struct RegistryEntry
{
    // Null while the entry is free for the next scheduler to take.
    RoutineScheduler* scheduler = nullptr;
    // Survives reuse of the entry, so handles of the previous scheduler do not match the next one.
    std::uint32_t generation = 0;
};

// Never destroyed, so a scheduler (or handle) that outlives static teardown still finds it.
std::vector<RegistryEntry>& Registry()
{
    static auto* registry = new std::vector<RegistryEntry>;
    return *registry;
}

// Skips 0, which marks handles that name nothing: 4294967295 + 1 wraps to 0, so 1 comes back
// instead.
std::uint32_t NextGeneration(std::uint32_t generation)
{
    return generation + 1 == 0 ? 1 : generation + 1;
}
} // namespace

// --- Routine ---------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept
{
    // Without this test a self-move would destroy the very frame it is meant to keep.
    if (this != &other)
    {
        if (_handle)
            _handle.destroy();
        _handle = other._handle;
        // Exactly one Routine may own a frame; leaving the source filled would destroy it twice.
        other._handle = {};
    }
    return *this;
}

Routine::~Routine()
{
    if (_handle)
        _handle.destroy();
}

void Routine::promise_type::unhandled_exception() const noexcept
{
    // The routine ends; the game goes on.
    try
    {
        // Called while the exception is being handled, so a bare throw raises it again and lets
        // the handlers below sort it by type.
        throw;
    }
    catch (const std::exception& error)
    {
        Log::Error("A routine ended with an exception: {}", error.what());
    }
    catch (...)
    {
        Log::Error("A routine ended with an unknown exception");
    }
}

float Routine::promise_type::SanitisedSeconds(float seconds) noexcept
{
    // NaN is the one float value that is not equal to itself.
    if (seconds != seconds)
        Log::Warning("A routine waited NaN seconds; it waits one frame instead");
    return 0.0f;
}

bool Routine::promise_type::RefuseWaitOnSelf() noexcept
{
    Log::Warning("A routine cannot wait for itself; it goes on at once");
    return false;
}

// C++ looks in the promise type for the operators that allocate a coroutine's frame, so this pair
// routes frames through the pool. The sized delete hands back the size, which the pool takes along
// with the pointer.
void* Routine::promise_type::operator new(std::size_t size)
{
    return RoutineFramePool::Allocate(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept
{
    RoutineFramePool::Deallocate(frame, size);
}

bool RoutineHandle::IsRunning() const
{
    const RoutineScheduler* scheduler = RoutineScheduler::SchedulerOf(*this);
    return scheduler && scheduler->IsRunning(*this);
}

// --- RoutineScheduler ------------------------------------------------------

RoutineScheduler::RoutineScheduler()
{
    // Takes the first free entry before growing the table. If entry 0 served a scheduler at
    // generation 1 and was freed, the next one there gets generation 2, and handles that carry 1
    // resolve to nullptr.
    auto& registry = Registry();
    std::size_t index = 0;
    while (index < registry.size() && registry[index].scheduler)
        ++index;
    if (index == registry.size())
        registry.push_back({});
    registry[index].scheduler = this;
    registry[index].generation = NextGeneration(registry[index].generation);
    _registryIndex = static_cast<std::uint32_t>(index);
    _registryGeneration = registry[index].generation;
}

RoutineScheduler::~RoutineScheduler()
{
    // Stopping comes before leaving the registry, so destructors of routine locals can still use
    // their handles.
    StopAll();
    Registry()[_registryIndex].scheduler = nullptr;
}

RoutineScheduler* RoutineScheduler::SchedulerOf(const RoutineHandle& handle)
{
    if (handle._schedulerGeneration == 0)
        return nullptr;
    const auto& registry = Registry();
    if (handle._scheduler >= registry.size())
        return nullptr;
    const RegistryEntry& entry = registry[handle._scheduler];
    // After a scheduler is gone its generation still matches until the entry is reused, but the
    // pointer is null, so both cases give nullptr.
    return entry.generation == handle._schedulerGeneration ? entry.scheduler : nullptr;
}

RoutineHandle RoutineScheduler::MakeHandle(std::uint32_t index) const
{
    RoutineHandle handle;
    handle._scheduler = _registryIndex;
    handle._schedulerGeneration = _registryGeneration;
    handle._index = index;
    handle._generation = _slots[index].generation;
    return handle;
}

bool RoutineScheduler::IsLive(std::uint32_t index, std::uint32_t generation) const
{
    return index < _slots.size() && _slots[index].generation == generation && _slots[index].frame;
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const
{
    // Slot numbers and generations repeat between schedulers, so the handle must first be shown to
    // come from this one.
    return SchedulerOf(handle) == this && IsLive(handle._index, handle._generation);
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Component* owner)
{
    if (!routine.IsValid())
    {
        Log::Warning("A routine was started without a coroutine (moved from?); nothing runs");
        return {};
    }
    if (owner && !owner->GetSceneObject().IsActiveInHierarchy())
    {
        Log::Warning("Routine not started: object '{}' is inactive", owner->GetSceneObject().GetName());
        return {};
    }

    std::uint32_t index;
    if (!_freeSlots.empty())
    {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.frame = routine.Release();
    slot.owned = owner != nullptr;
    slot.owner = owner ? owner->Id() : ObjectId{};
    slot.object = owner ? &owner->GetSceneObject() : nullptr;
    // A routine started in Update runs before this frame's Run has set _frame. With _frame still 9
    // in frame 10, the routine would record 9 and a NextFrame wait would end in frame 10 itself.
    if (owner)
        _frame = owner->GetTime().frameCount;
    ++_liveCount;

    // Made before the routine runs: if it ends at once, Finish raises the generation and the
    // caller gets a handle that was started but no longer runs, not a null one.
    const RoutineHandle handle = MakeHandle(index);
    Routine::promise_type& promise = slot.frame.promise();
    // The promise must be filled in before the first resume, because the body may reach a wait
    // straight away.
    promise.scheduler = this;
    promise.clock = &_frame;
    promise.slot = index;
    promise.self = handle;
    Resume(index);
    return handle;
}

void RoutineScheduler::Resume(std::uint32_t index)
{
    Routine::Handle frame = _slots[index].frame;
    _slots[index].executing = true;
    frame.resume();
    // The routine may have started others, so the slot table may have moved.
    Slot& slot = _slots[index];
    slot.executing = false;
    // A stop asked for during the run takes effect here, once the coroutine is suspended and may
    // be destroyed.
    if (slot.stopRequested || frame.done())
        Finish(index);
}

// Empties the slot and returns it to the free list before the frame goes. A destructor that starts
// a routine may thus reuse this very slot, which is why the frame is held in a local.
void RoutineScheduler::Finish(std::uint32_t index)
{
    Slot& slot = _slots[index];
    Routine::Handle frame = slot.frame;
    slot.frame = {};
    slot.owned = false;
    slot.owner = {};
    slot.object = nullptr;
    slot.executing = false;
    slot.stopRequested = false;
    slot.generation = NextGeneration(slot.generation);
    _freeSlots.push_back(index);
    --_liveCount;
    // Tells ResumeRoutineWaiters that somebody may have been waiting for this one.
    _ended = true;
    // Last, because the locals' destructors may start or stop routines.
    if (frame)
        frame.destroy();
}

// Destroying a coroutine that is not suspended is undefined, so an executing one is only marked;
// Resume or the predicate branch of Run finishes it.
void RoutineScheduler::StopSlot(std::uint32_t index)
{
    if (_slots[index].executing)
        _slots[index].stopRequested = true;
    else
        Finish(index);
}

void RoutineScheduler::Stop(const RoutineHandle& handle)
{
    if (handle.IsNull())
        return;
    // A handle from another live scheduler is passed on to it; there the test matches, so this
    // goes one step deep.
    if (SchedulerOf(handle) != this)
    {
        if (RoutineScheduler* other = SchedulerOf(handle))
            other->Stop(handle);
        return;
    }
    if (IsLive(handle._index, handle._generation))
        StopSlot(handle._index);
}

void RoutineScheduler::StopAllOwnedBy(const Component& owner)
{
    const ObjectId id = owner.Id();
    for (std::uint32_t index = 0; index < _slots.size(); ++index)
        if (_slots[index].frame && _slots[index].owned && _slots[index].owner == id)
            StopSlot(index);
}

// A routine that is executing stays counted until it suspends, so _liveCount can remain above 0;
// the limit on rounds ends the loop in that case too.
void RoutineScheduler::StopAll()
{
    // Destructors of stopped routines may start new ones; go round until
    // nothing is left that can be stopped now.
    for (int round = 0; round < 8 && _liveCount > 0; ++round)
        for (std::uint32_t index = 0; index < _slots.size(); ++index)
            if (_slots[index].frame && !_slots[index].stopRequested)
                StopSlot(index);
}

bool RoutineScheduler::OwnerAllowsResume(const Slot& slot) const
{
    if (!slot.owned)
        return true;
    return Object::Resolve(slot.owner) && slot.object->IsActiveInHierarchy();
}

// Time waits count down in place, so this may be asked only once per routine and frame. A wait of
// 0.05 s with a deltaTime of 0.02 goes to 0.03, 0.01 and -0.01 and is over on the third call.
bool RoutineScheduler::WaitIsOver(Routine::promise_type& routine, const Time& time)
{
    RoutineWait& wait = routine.wait;
    switch (wait.kind)
    {
    case RoutineWait::Kind::NextFrame:
        return true;
    case RoutineWait::Kind::GameTime:
        wait.seconds -= time.deltaTime;
        return wait.seconds <= WaitTolerance;
    case RoutineWait::Kind::RealTime:
        wait.seconds -= time.unscaledDeltaTime;
        return wait.seconds <= WaitTolerance;
    case RoutineWait::Kind::Routine:
        return !wait.routine.IsRunning();
    case RoutineWait::Kind::Predicate:
        // Run deals with predicates itself, since they can throw or stop the routine.
        break;
    }
    return false;
}

void RoutineScheduler::Run(const Time& time)
{
    const int frame = time.frameCount;
    _frame = frame;
    // Only endings from here on need the extra sweeps; waiters of routines that ended before this
    // pass are caught by the loop below.
    _ended = false;
    // By index: routines may start others, which can move the table.
    for (std::uint32_t index = 0; index < _slots.size(); ++index)
    {
        Slot& slot = _slots[index];
        if (!slot.frame || slot.executing)
            continue;
        if (!OwnerAllowsResume(slot))
        {
            StopSlot(index);
            continue;
        }
        // A routine waiting for another one resumes in the frame that routine
        // ended in; every other wait lasts at least until the next frame.
        Routine::promise_type& routine = slot.frame.promise();
        // A routine started during this pass may land in a slot still ahead of the loop. Its
        // suspendedFrame equals this frame, so it is passed over until the next.
        if (routine.wait.kind != RoutineWait::Kind::Routine && routine.suspendedFrame == frame)
            continue;
        if (routine.wait.kind == RoutineWait::Kind::Predicate)
        {
            // The predicate is game code: it may stop this very routine.
            slot.executing = true;
            bool over = false;
            bool failed = false;
            try
            {
                over = routine.wait.predicate(routine.wait.context);
            }
            catch (const std::exception& error)
            {
                Log::Error("A routine's Until condition threw; the routine ends: {}", error.what());
                failed = true;
            }
            catch (...)
            {
                Log::Error("A routine's Until condition threw; the routine ends");
                failed = true;
            }
            // The predicate may have started routines and moved the table, so the earlier slot
            // reference is no longer usable.
            Slot& after = _slots[index];
            after.executing = false;
            // A stop or a failure wins over a condition that came out true.
            if (after.stopRequested || failed)
                Finish(index);
            else if (over)
                Resume(index);
            continue;
        }
        if (WaitIsOver(routine, time))
            Resume(index);
    }
    ResumeRoutineWaiters(time);
}

void RoutineScheduler::ResumeRoutineWaiters(const Time& /*time*/)
{
    // Routines that ended this pass after their waiters were visited: let the
    // waiters go on in this frame too. Each sweep needs a routine to end, so
    // this settles.
    while (_ended)
    {
        // Cleared before the sweep so that endings during it ask for another. If slot 0 waits for
        // slot 1 and slot 1 for slot 2, which just ended, the first sweep can finish slot 1 and
        // the second then resumes slot 0.
        _ended = false;
        for (std::uint32_t index = 0; index < _slots.size(); ++index)
        {
            const Slot& slot = _slots[index];
            if (!slot.frame || slot.executing)
                continue;
            const RoutineWait& wait = slot.frame.promise().wait;
            if (wait.kind != RoutineWait::Kind::Routine || wait.routine.IsRunning())
                continue;
            if (!OwnerAllowsResume(slot))
                StopSlot(index);
            else
                Resume(index);
        }
    }
}

} // namespace Engine
