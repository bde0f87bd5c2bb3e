/*
 * Steps a small world frame by frame and checks what the engine runs, in what order and on which
 * clock. Systems, components, a routine and a tween append to one shared journal, so a single list
 * comparison pins down the order of a whole frame. Other tests feed chosen frame times to Step and
 * read the clocks, the count of fixed steps or the count of live routines.
 */
#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <gmock/gmock.h>
#include <string>
#include <vector>

namespace
{
using ::testing::ElementsAre;
using Journal = std::vector<std::string>;

class NamedSystem : public Engine::EngineSystem
{
public:
    NamedSystem(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    void Run(Engine::Engine&) override { _journal.push_back(_name); }

private:
    Journal& _journal;
    std::string _name;
};

// The loop has no exit, so the routine counts as active until its object is deactivated or
// destroyed.
Engine::Routine Ticker(Journal& journal)
{
    for (;;)
    {
        journal.push_back("routine");
        co_await Engine::NextFrame();
    }
}

// Journals its own calls; on Start it starts a routine and a tween that
// journal each time they run.
class Player : public Engine::Component
{
public:
    Player(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    void Start() override
    {
        _journal.push_back(_name + ":Start");
        if (!withRoutineAndTween)
            return;
        StartRoutine(Ticker(_journal));
        GetEngine().Tweens().To([] { return 0.0f; }, [this](float) { _journal.push_back("tween"); }, 1.0f,
                                100.0f);
    }
    void Update() override { _journal.push_back(_name + ":Update"); }
    void LateUpdate() override
    {
        _journal.push_back(_name + ":LateUpdate");
        if (victim)
            GetEngine().Destroy(*victim);
    }
    void OnDestroy() override { _journal.push_back(_name + ":OnDestroy"); }

    bool withRoutineAndTween = false;
    Engine::Ref<Engine::SceneObject> victim;

private:
    Journal& _journal;
    std::string _name;
};

class EngineStepTest : public TestWorld
{
protected:
    // Objects must go here and not in the base destructor: OnDestroy writes to the journal, a
    // member that is already gone by the time the base destructor runs.
    ~EngineStepTest() override { DestroyAllObjects(); }

    Player& AddPlayer(std::string name)
    {
        auto& object = CreateObject(name);
        object.SetSurvivesSceneLoad(true);
        return *object.AddComponent<Player>(journal, name);
    }

    Journal journal;
};

TEST_F(EngineStepTest, OneFrameRunsEveryPhaseInOrder)
{
    using Engine::FramePhase;
    // Added out of order on purpose: the phase decides, not the order added.
    engine.AddSystem<NamedSystem>(FramePhase::Render, journal, "render");
    engine.AddSystem<NamedSystem>(FramePhase::Camera, journal, "camera");
    engine.AddSystem<NamedSystem>(FramePhase::Animation, journal, "animation");
    engine.AddSystem<NamedSystem>(FramePhase::FixedStep, journal, "fixed");
    engine.AddSystem<NamedSystem>(FramePhase::Input, journal, "input");
    UseScenes().Add("Level",
                    [&](Engine::Engine&)
                    {
                        journal.push_back("load");
                        return true;
                    });

    Player& first = AddPlayer("p");
    first.withRoutineAndTween = true;
    // This frame gets p:Start out of the way, so in the next one p only updates while q and v
    // start.
    Step(1, 0.02f);

    journal.clear();
    AddPlayer("q");
    auto& victim = CreateObject("Victim");
    victim.SetSurvivesSceneLoad(true);
    victim.AddComponent<Player>(journal, "v");
    first.victim = &victim;
    engine.Scenes().LoadSceneAsync("Level");
    journal.clear();
    Step(1, 0.02f);

    // The queued load runs inside the frame, after input. New objects start after the fixed step
    // and before the first Update. The victim is destroyed during p:LateUpdate, yet it still gets
    // its own LateUpdate, and its OnDestroy comes last, after rendering.
    EXPECT_THAT(journal, ElementsAre("input", "load", "fixed", "q:Start", "v:Start", "p:Update", "q:Update",
                                     "v:Update", "routine", "tween", "animation", "p:LateUpdate",
                                     "q:LateUpdate", "v:LateUpdate", "camera", "render", "v:OnDestroy"));
}

TEST_F(EngineStepTest, FixedStepsFollowGameTimeWithACap)
{
    struct Counter : Engine::EngineSystem
    {
        void Run(Engine::Engine&) override { ++steps; }
        int steps = 0;
    };
    // A fixed step is 0.02 s of scaled time, and the remainder is carried over. Two frames of 0.05
    // s give 2 steps with 0.01 s left, then 3 more, so 5. Four frames of 0.02 s at half speed make
    // 0.04 s, so 2. The one-second stall would owe far more than the 8 steps it is allowed.
    const struct
    {
        const char* what;
        float dt;
        int frames;
        float timeScale;
        int steps;
    } cases[] = {
        {"60 fps", 1.0f / 60.0f, 6, 1.0f, 5}, {"50 fps", 0.02f, 10, 1.0f, 10},
        {"carry-over", 0.05f, 2, 1.0f, 5},    {"half speed", 0.02f, 4, 0.5f, 2},
        {"paused", 0.02f, 10, 0.0f, 0},       {"stall capped", 1.0f, 1, 1.0f, 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new engine for each row keeps leftover time out of the next one.
        Engine::Engine local;
        auto& counter = local.AddSystem<Counter>(Engine::FramePhase::FixedStep);
        local.time.timeScale = c.timeScale;
        for (int i = 0; i < c.frames; ++i)
            local.Step(c.dt);
        EXPECT_EQ(counter.steps, c.steps);
        EXPECT_NEAR(local.time.fixedTime, c.steps * 0.02f, 1e-5f);
    }
}

TEST_F(EngineStepTest, ClocksScaleClampAndRejectBadFrameTimes)
{
    engine.time.timeScale = 0.5f;
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(engine.time.unscaledDeltaTime, 0.1f);
    EXPECT_FLOAT_EQ(engine.time.deltaTime, 0.05f);
    // The 5 s frame is cut to 1/3 s before scaling, so at half speed it adds 1/6 s to game time.
    // The paused frame after it adds 0.1 s to unscaled time only.
    Step(1, 5.0f);
    EXPECT_FLOAT_EQ(engine.time.unscaledDeltaTime, 1.0f / 3.0f);
    engine.time.timeScale = 0.0f;
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(engine.time.deltaTime, 0.0f);
    EXPECT_NEAR(engine.time.unscaledTime, 0.1f + 1.0f / 3.0f + 0.1f, 1e-5f);
    EXPECT_NEAR(engine.time.time, 0.05f + 1.0f / 6.0f, 1e-5f);

    engine.time.timeScale = 1.0f;
    // Both bad frames still count, which makes 5 with the three good ones, but they add no time
    // and log one warning each.
    Step(1, NAN);
    Step(1, -1.0f);
    EXPECT_EQ(engine.time.frameCount, 5);
    EXPECT_NEAR(engine.time.unscaledTime, 0.1f + 1.0f / 3.0f + 0.1f, 1e-5f);
    EXPECT_EQ(logs.Count(Engine::LogLevel::Warning), 2u);
}

TEST_F(EngineStepTest, DeactivatingOrDestroyingStopsTheRoutinesOfTheSubtree)
{
    auto& parent = CreateObject("Parent");
    auto& child = CreateObject("Child", &parent);
    auto* player = child.AddComponent<Player>(journal, "c");
    player->withRoutineAndTween = true;
    Step();
    ASSERT_EQ(engine.Routines().ActiveCount(), 1u);

    parent.SetActive(false);
    EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
    journal.clear();
    Step();
    EXPECT_THAT(journal, ElementsAre("tween")) << "tweens keep running, routines and updates stop";

    parent.SetActive(true);
    // Reactivating does not revive the stopped routine: the count is 1 with this new one, where a
    // revived one would make it 2.
    player->StartRoutine(Ticker(journal));
    EXPECT_EQ(engine.Routines().ActiveCount(), 1u);
    engine.Destroy(parent);
    Step();
    EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

TEST_F(EngineStepTest, StepFromInsideAFrameIsRefused)
{
    struct Reentrant : Engine::Component
    {
        void Update() override { GetEngine().Step(0.1f); }
    };
    CreateObject("R").AddComponent<Reentrant>();
    Step();
    // The nested call is refused before it counts a frame; the outer frame still completes.
    EXPECT_EQ(engine.time.frameCount, 1);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "inside a frame"));
}
} // namespace
