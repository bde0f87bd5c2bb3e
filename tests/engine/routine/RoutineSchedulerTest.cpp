/*
 * Checks when routines start, wait, resume, stop and fail under the scheduler, frame by frame.
 * Small coroutines write to a journal as they go, and the tests compare its exact contents after a
 * known number of steps, which proves both order and timing. Most tests start routines through a
 * component, so that object lifetime and activity take part; the standalone ones use a scheduler
 * directly. Journals are held by raw pointer and must outlive every coroutine frame that writes to
 * them.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Engine::NextFrame;
using Engine::Routine;
using Engine::RoutineHandle;
using Engine::Until;
using Engine::Wait;
using Engine::WaitRealtime;

// What the routines below did, in order.
using Journal = std::vector<std::string>;

// Notes its own destruction, so a test can see that a stopped routine's frame
// (and its locals) went away.
struct Local
{
    Journal* journal;
    std::string name;
    ~Local() { journal->push_back(name + " destroyed"); }
};

// An empty component whose only use is to own the routines a test starts.
struct Probe : Engine::Component
{
};

// The name is taken by value, so the coroutine frame holds its own copy. With no co_await in the
// body, co_return is what makes this a coroutine.
Routine Note(Journal* journal, std::string name)
{
    journal->push_back(name);
    co_return;
}

Routine WaitGame(Journal* journal, float seconds)
{
    // Built when the body starts to run, not when the coroutine is created, so a routine that
    // never starts leaves no "destroyed" entry. On a normal end that entry follows "after".
    Local local{journal, "wait"};
    journal->push_back("before");
    co_await Wait(seconds);
    journal->push_back("after");
}

Routine WaitReal(Journal* journal, float seconds)
{
    journal->push_back("before");
    co_await WaitRealtime(seconds);
    journal->push_back("after");
}

Routine WaitFrame(Journal* journal)
{
    journal->push_back("before");
    co_await NextFrame();
    journal->push_back("after");
}

// Has no end of its own, so "forever destroyed" can only come from something else destroying the
// suspended frame.
Routine Forever(Journal* journal)
{
    Local local{journal, "forever"};
    while (true)
    {
        co_await NextFrame();
        journal->push_back("tick");
    }
}

Routine WaitFlag(Journal* journal, const bool* flag)
{
    journal->push_back("before");
    // The lambda captures the pointer, so each check reads the caller's current value. The flag
    // must outlive the routine.
    co_await Until([flag] { return *flag; });
    journal->push_back("after");
}

Routine WaitFor(Journal* journal, RoutineHandle other)
{
    journal->push_back("waiting");
    co_await other;
    journal->push_back("done waiting");
}

Routine Throws(Journal* journal)
{
    journal->push_back("before");
    // Puts the throw into a later frame, so it surfaces while the scheduler is resuming routines
    // and not inside StartRoutine.
    co_await NextFrame();
    throw std::runtime_error("boom");
}

// The shared world, stepped at 0.1 s frames so that waits come out in whole frames.
class RoutineSchedulerTest : public TestWorld
{
protected:
    static constexpr float Frame = 0.1f;

    // Suspended frames write to `journal` as they are destroyed, and `journal` goes away before
    // the TestWorld base does. Ending the objects here lets those last writes land in a live
    // journal.
    ~RoutineSchedulerTest() override { DestroyAllObjects(); }

    Probe& MakeProbe(const char* name = "Probe") { return CreateWith<Probe>(name); }
    void Frames(int count) { Step(count, Frame); }
    // Steps until the journal holds `entry`; returns the frames it took, or -1.
    int FramesUntil(const std::string& entry, int limit = 200)
    {
        for (int frame = 1; frame <= limit; ++frame)
        {
            // The step comes before the search, so the smallest answer is 1, even for an entry
            // that was already there.
            Step(1, Frame);
            for (const auto& line : journal)
                if (line == entry)
                    return frame;
        }
        return -1;
    }

    Journal journal;
};

TEST_F(RoutineSchedulerTest, RunsAtOnceUpToItsFirstWait)
{
    Probe& probe = MakeProbe();
    RoutineHandle handle = probe.StartRoutine(WaitFrame(&journal));
    EXPECT_EQ(journal, (Journal{"before"}));
    EXPECT_TRUE(handle.IsRunning());
    // One step is enough to pass NextFrame and run to the end, after which the handle reads as
    // ended.
    Frames(1);
    EXPECT_EQ(journal, (Journal{"before", "after"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(handle.IsNull()) << "a handle keeps its value after its routine ends";
}

TEST_F(RoutineSchedulerTest, RoutineThatNeverWaitsEndsInsideStart)
{
    Probe& probe = MakeProbe();
    RoutineHandle handle = probe.StartRoutine(Note(&journal, "ran"));
    EXPECT_EQ(journal, (Journal{"ran"}));
    EXPECT_FALSE(handle.IsRunning());
    // No step has run, so a routine that finishes inside Start must also leave the active count
    // there.
    EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

struct WaitCase
{
    const char* name;
    // A plain function pointer; the lambdas in the table capture nothing and so convert to it.
    Routine (*make)(Journal*);
    float timeScale;
    // Uses FramesUntil's result directly, so -1 means the wait did not end within the limit.
    int framesToResume;
};

TEST_F(RoutineSchedulerTest, WaitsResumeOnTheExpectedFrame)
{
    // Frames of 0.1 s real time.
    const WaitCase cases[] = {
        {"NextFrame", [](Journal* j) { return WaitFrame(j); }, 1.0f, 1},
        {"Wait(0) still waits a frame", [](Journal* j) { return WaitGame(j, 0.0f); }, 1.0f, 1},
        {"negative wait is a zero wait", [](Journal* j) { return WaitGame(j, -3.0f); }, 1.0f, 1},
        {"Wait(0.5)", [](Journal* j) { return WaitGame(j, 0.5f); }, 1.0f, 5},
        {"Wait(0.5) at timeScale 0.1", [](Journal* j) { return WaitGame(j, 0.5f); }, 0.1f, 50},
        {"Wait(0.2) at 0.1 s frames, no slip", [](Journal* j) { return WaitGame(j, 0.2f); }, 1.0f, 2},
        {"WaitRealtime(0.5) at timeScale 0.1", [](Journal* j) { return WaitReal(j, 0.5f); }, 0.1f, 5},
        {"WaitRealtime(0.5) at timeScale 0 (paused)", [](Journal* j) { return WaitReal(j, 0.5f); }, 0.0f, 5},
        {"Wait(0.5) at timeScale 0 (paused) never ends", [](Journal* j) { return WaitGame(j, 0.5f); }, 0.0f,
         -1},
    };
    for (const WaitCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        journal.clear();
        engine.time.timeScale = c.timeScale;
        Probe& probe = MakeProbe();
        RoutineHandle handle = probe.StartRoutine(c.make(&journal));
        EXPECT_EQ(FramesUntil("after", 100), c.framesToResume);
        // The paused case is still waiting here; stopping it keeps it from running on after the
        // check. For the others the handle has already ended.
        probe.StopRoutine(handle);
    }
}

TEST_F(RoutineSchedulerTest, StartedFromARoutineItWaitsUntilTheNextFrame)
{
    Probe& probe = MakeProbe();
    Journal inner;
    struct Starter
    {
        // A static function with parameters keeps what it needs in the coroutine frame. A lambda
        // coroutine's captures would stay in the lambda object and dangle once that was gone.
        static Routine Run(Probe* probe, Journal* journal, Journal* inner)
        {
            co_await NextFrame();
            probe->StartRoutine(WaitFrame(inner));
            journal->push_back("started");
        }
    };
    probe.StartRoutine(Starter::Run(&probe, &journal, &inner));
    // The starter resumes in this frame and the inner routine runs at once to its first wait. An
    // inner "after" here would mean that NextFrame had been satisfied by the frame already in
    // progress.
    Frames(1);
    EXPECT_EQ(inner, (Journal{"before"}));
    Frames(1);
    EXPECT_EQ(inner, (Journal{"before", "after"}));
}

TEST_F(RoutineSchedulerTest, ObjectDestroyedMidWaitNeverResumes)
{
    Probe& probe = MakeProbe();
    RoutineHandle handle = probe.StartRoutine(WaitGame(&journal, 0.5f));
    Frames(2);
    // Two frames into a five-frame wait. The ten frames that follow go well past its due time, so
    // a missing "after" shows that it was cancelled and not merely late.
    engine.Destroy(probe.GetSceneObject());
    Frames(10);
    EXPECT_EQ(journal, (Journal{"before", "wait destroyed"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineSchedulerTest, DeactivationStopsRoutinesAndReactivationDoesNotBringThemBack)
{
    Engine::SceneObject& parent = CreateObject("Parent");
    Engine::SceneObject& child = CreateObject("Child", &parent);
    Probe& probe = *child.AddComponent<Probe>();
    RoutineHandle handle = probe.StartRoutine(Forever(&journal));
    Frames(1);
    // Deactivating the parent reaches routines on the child, and does so before the next step: the
    // frame is already destroyed when the checks below run.
    parent.SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(journal, (Journal{"tick", "forever destroyed"}));
    parent.SetActive(true);
    Frames(3);
    EXPECT_EQ(journal, (Journal{"tick", "forever destroyed"}));
}

TEST_F(RoutineSchedulerTest, DisablingTheComponentKeepsItsRoutinesRunning)
{
    Probe& probe = MakeProbe();
    probe.StartRoutine(Forever(&journal));
    // Disabling differs from deactivating the object: the routine still ticks on both frames.
    probe.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(journal, (Journal{"tick", "tick"}));
}

TEST_F(RoutineSchedulerTest, StartOnAnInactiveObjectIsRefused)
{
    Probe& probe = MakeProbe("Sleeper");
    probe.GetSceneObject().SetActive(false);
    RoutineHandle handle = probe.StartRoutine(WaitFrame(&journal));
    // A refused start gives a null handle and never enters the body, so not even "before" is
    // written.
    EXPECT_TRUE(handle.IsNull());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "'Sleeper' is inactive"));
    EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineSchedulerTest, UntilChecksEachFrameAndPassesAtOnceWhenAlreadyTrue)
{
    Probe& probe = MakeProbe();
    bool flag = false;
    probe.StartRoutine(WaitFlag(&journal, &flag));
    Frames(3);
    EXPECT_EQ(journal, (Journal{"before"}));
    flag = true;
    Frames(1);
    EXPECT_EQ(journal, (Journal{"before", "after"}));

    journal.clear();
    probe.StartRoutine(WaitFlag(&journal, &flag));
    // No step in between: a condition that already holds does not suspend, whereas Wait(0) and
    // NextFrame cost a frame.
    EXPECT_EQ(journal, (Journal{"before", "after"}));
}

TEST_F(RoutineSchedulerTest, WaitingOnAnotherRoutineResumesInTheFrameItEnds)
{
    Probe& probe = MakeProbe();
    Journal childJournal;
    RoutineHandle child = probe.StartRoutine(WaitGame(&childJournal, 0.3f));
    probe.StartRoutine(WaitFor(&journal, child));
    Frames(2);
    EXPECT_EQ(journal, (Journal{"waiting"}));
    // The third 0.1 s frame completes the child's 0.3 s. Its frame is destroyed and the waiter
    // resumes within this same step.
    Frames(1);
    EXPECT_EQ(childJournal.back(), "wait destroyed");
    EXPECT_EQ(journal, (Journal{"waiting", "done waiting"}));
}

TEST_F(RoutineSchedulerTest, WaiterStartedBeforeItsChildStillResumesInTheSameFrame)
{
    // The waiter sits earlier in the run order than what it waits for.
    Probe& probe = MakeProbe();
    struct Parent
    {
        static Routine Run(Probe* probe, Journal* journal, Journal* child)
        {
            // The child starts while its parent is already running. A single pass in start order
            // would look at the parent before the child ended on frame 2 and resume it only on
            // frame 3.
            RoutineHandle handle = probe->StartRoutine(WaitGame(child, 0.2f));
            co_await handle;
            journal->push_back("child ended");
        }
    };
    Journal child;
    probe.StartRoutine(Parent::Run(&probe, &journal, &child));
    Frames(1);
    EXPECT_TRUE(journal.empty());
    Frames(1);
    EXPECT_EQ(journal, (Journal{"child ended"}));
}

TEST_F(RoutineSchedulerTest, StoppingTheAwaitedRoutineReleasesTheWaiter)
{
    Probe& probe = MakeProbe();
    Journal childJournal;
    RoutineHandle child = probe.StartRoutine(Forever(&childJournal));
    probe.StartRoutine(WaitFor(&journal, child));
    Frames(1);
    // Forever never finishes by itself, so the waiter can only be released because being stopped
    // counts as having ended.
    probe.StopRoutine(child);
    Frames(1);
    EXPECT_EQ(journal, (Journal{"waiting", "done waiting"}));
}

TEST_F(RoutineSchedulerTest, WaitingOnAnEndedOrNullHandleDoesNotSuspend)
{
    Probe& probe = MakeProbe();
    probe.StartRoutine(WaitFor(&journal, RoutineHandle{}));
    // There is no routine to wait for, so the body runs through to its end inside StartRoutine.
    EXPECT_EQ(journal, (Journal{"waiting", "done waiting"}));
}

TEST_F(RoutineSchedulerTest, StopByHandleDestroysTheFrameAndKeepsTheHandle)
{
    Probe& probe = MakeProbe();
    RoutineHandle handle = probe.StartRoutine(WaitGame(&journal, 1.0f));
    probe.StopRoutine(handle);
    EXPECT_EQ(journal, (Journal{"before", "wait destroyed"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(handle.IsNull());
    // Twice the 1 s wait, to show that nothing of the stopped routine is resumed later.
    Frames(20);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(RoutineSchedulerTest, StaleHandleDoesNotStopTheRoutineThatReusedItsSlot)
{
    Probe& probe = MakeProbe();
    RoutineHandle first = probe.StartRoutine(WaitFrame(&journal));
    Frames(1);
    // The slot must be free before the second start, or there would be nothing to reuse.
    ASSERT_FALSE(first.IsRunning());
    RoutineHandle second = probe.StartRoutine(Forever(&journal));
    // Must do nothing. If both handles name the same slot, something besides the slot has to tell
    // them apart, which the final inequality also relies on.
    probe.StopRoutine(first);
    EXPECT_TRUE(second.IsRunning());
    EXPECT_FALSE(first.IsRunning());
    EXPECT_NE(first, second);
}

TEST_F(RoutineSchedulerTest, StopAllRoutinesStopsOnlyThisComponents)
{
    Probe& a = MakeProbe("A");
    Probe& b = MakeProbe("B");
    RoutineHandle ofA = a.StartRoutine(Forever(&journal));
    RoutineHandle ofB = b.StartRoutine(Forever(&journal));
    // Stopping goes by the component that started the routine, not by the coroutine function,
    // which is the same for both.
    a.StopAllRoutines();
    EXPECT_FALSE(ofA.IsRunning());
    EXPECT_TRUE(ofB.IsRunning());
}

TEST_F(RoutineSchedulerTest, RoutineThatStopsItselfEndsAtItsNextWait)
{
    Probe& probe = MakeProbe();
    struct Self
    {
        static Routine Run(Probe* probe, RoutineHandle* self, Journal* journal)
        {
            Local local{journal, "self"};
            // Gives StartRoutine time to return, so the caller's `handle` is assigned before
            // `*self` is read below.
            co_await NextFrame();
            // A coroutine's frame cannot be destroyed while its code is executing, so the stop
            // takes effect at the next co_await. Hence "still running" appears before "self
            // destroyed", and "never" does not appear.
            probe->StopRoutine(*self);
            journal->push_back("still running");
            co_await NextFrame();
            journal->push_back("never");
        }
    };
    RoutineHandle handle;
    handle = probe.StartRoutine(Self::Run(&probe, &handle, &journal));
    Frames(3);
    EXPECT_EQ(journal, (Journal{"still running", "self destroyed"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineSchedulerTest, RoutineThatDeactivatesItsOwnObjectEndsCleanly)
{
    Probe& probe = MakeProbe();
    struct Deactivator
    {
        static Routine Run(Probe* probe, Journal* journal)
        {
            Local local{journal, "deactivator"};
            co_await NextFrame();
            probe->GetSceneObject().SetActive(false);
            co_await NextFrame();
            journal->push_back("never");
        }
    };
    probe.StartRoutine(Deactivator::Run(&probe, &journal));
    probe.StartRoutine(Forever(&journal));
    Frames(3);
    // The deactivator runs first in frame 1. Its SetActive destroys the suspended Forever before
    // that one's turn, so there is no "tick"; its own frame lasts until its next wait and goes
    // second.
    EXPECT_EQ(journal, (Journal{"forever destroyed", "deactivator destroyed"}));
    EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineSchedulerTest, ExceptionEndsTheRoutineWithAnError)
{
    Probe& probe = MakeProbe();
    RoutineHandle handle = probe.StartRoutine(Throws(&journal));
    // The exception must stay inside the step. It ends the routine and its text goes to the error
    // log.
    Frames(1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "boom"));
}

TEST_F(RoutineSchedulerTest, UntilConditionThatThrowsEndsOnlyItsRoutine)
{
    Probe& probe = MakeProbe();
    struct Thrower
    {
        static Routine Run(Journal* journal, const bool* armed)
        {
            Local local{journal, "thrower"};
            co_await Until(
                [armed]() -> bool
                {
                    if (*armed)
                        throw std::runtime_error("bad condition");
                    return false;
                });
        }
    };
    bool armed = false;
    RoutineHandle thrower = probe.StartRoutine(Thrower::Run(&journal, &armed));
    RoutineHandle other = probe.StartRoutine(Forever(&journal));
    Frames(1);
    // False during the start and the first frame, so the throw comes from a check the scheduler
    // makes in the second frame.
    armed = true;
    Frames(1);
    EXPECT_FALSE(thrower.IsRunning());
    EXPECT_TRUE(other.IsRunning());
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "bad condition"));
    // The thrower started first and so is handled first in frame 2. The closing "tick" shows that
    // the same step went on to the other routine.
    EXPECT_EQ(journal, (Journal{"tick", "thrower destroyed", "tick"}));
}

TEST(RoutineSchedulerStandalone, HandleOutlivingItsSchedulerReadsAsEnded)
{
    // Declared before both schedulers, since each one's destruction destroys a suspended Forever
    // that writes here.
    Journal journal;
    RoutineHandle handle;
    {
        Engine::RoutineScheduler scheduler;
        handle = scheduler.Start(Forever(&journal));
        EXPECT_TRUE(handle.IsRunning());
    }
    EXPECT_EQ(journal, (Journal{"forever destroyed"}));
    EXPECT_FALSE(handle.IsRunning());
    // A later scheduler in the same registry place must not claim the old handle.
    Engine::RoutineScheduler next;
    RoutineHandle other = next.Start(Forever(&journal));
    // Must be ignored: the handle came from the destroyed scheduler, even if its slot matches that
    // of `other`.
    next.Stop(handle);
    EXPECT_TRUE(other.IsRunning());
}

TEST(RoutineSchedulerStandalone, NeverStartedRoutineIsDestroyedWithItsObject)
{
    Journal journal;
    {
        Routine routine = WaitGame(&journal, 1.0f);
        EXPECT_TRUE(journal.empty()) << "building a routine runs nothing";
    }
    // The Local inside WaitGame was never built, so destroying the unstarted coroutine adds no
    // entry either.
    EXPECT_TRUE(journal.empty());
    Engine::RoutineScheduler scheduler;
    Engine::LogCapture log;
    // A default Routine holds no coroutine; starting it is refused with a null handle and a
    // warning.
    EXPECT_TRUE(scheduler.Start(Routine{}).IsNull());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "without a coroutine"));
}
} // namespace
