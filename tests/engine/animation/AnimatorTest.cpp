/*
 * Drives Animator through its public calls and checks states, parameters, clocks and behaviour
 * callbacks, then checks the errors for bad controller text. The fixture parses one controller and
 * gives it to one animator; tests set parameters, step by a fixed frame and compare the state name
 * or the recorder's log. Parameters set by a test take effect on the next step, while Play changes
 * state at once. The step that takes a transition enters the new state at time 0, so n steps after
 * a trigger have played n - 1 frames of the clip.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace
{
using Engine::Animator;
using Engine::AnimatorController;

// Writes down what its animator told it.
class RecordingState : public Engine::StateMachineBehaviour
{
public:
    void OnStateEnter(Animator&, const Engine::AnimatorStateInfo& state) override
    {
        log.push_back("enter " + state.name);
    }
    // Times are kept apart from the log, so tests can compare the log exactly without knowing how
    // many updates ran.
    void OnStateUpdate(Animator&, const Engine::AnimatorStateInfo&, float normalisedTime) override
    {
        times.push_back(normalisedTime);
    }
    void OnStateExit(Animator&, const Engine::AnimatorStateInfo& state) override
    {
        log.push_back("exit " + state.name);
    }

    std::vector<std::string> log;
    std::vector<float> times;
};

// Overrides nothing; it gives GetBehaviours a second type to tell from RecordingState.
class OtherState : public Engine::StateMachineBehaviour
{
};

// Hides its screen when the clip ends, from inside the animator's update.
class HidingState : public Engine::StateMachineBehaviour
{
public:
    // Acts only past 1, so its state needs an exit time later than the end of the clip, or it
    // would be left before this runs.
    void OnStateUpdate(Animator& animator, const Engine::AnimatorStateInfo&, float normalisedTime) override
    {
        if (normalisedTime > 1.0f)
            animator.GetSceneObject().SetActive(false);
    }
};

// Idle by default; "Show" from any state plays a 0.5 s clip carrying a
// RecordingState and goes back to Idle at normalised time 1.5.
constexpr const char* ScreenController = R"({
    "parameters": [
        {"name": "Show", "type": "Trigger"},
        {"name": "Speed", "type": "Float", "defaultFloat": 0.5},
        {"name": "Index", "type": "Int", "defaultInt": 2},
        {"name": "Open", "type": "Bool"}
    ],
    "defaultState": "Idle",
    "states": [
        {"name": "Idle", "loop": true},
        {"name": "Show", "length": 0.5, "behaviours": ["RecordingState"]},
        {"name": "Fast"},
        {"name": "Three"},
        {"name": "Opened", "behaviours": ["OtherState"]}
    ],
    "transitions": [
        {"from": "Any State", "to": "Show", "canTransitionToSelf": false,
         "conditions": [{"parameter": "Show", "mode": "If"}]},
        {"from": "Show", "to": "Idle", "hasExitTime": true, "exitTime": 1.5},
        {"from": "Idle", "to": "Fast", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 2}]},
        {"from": "Idle", "to": "Three", "conditions": [{"parameter": "Index", "mode": "Equals", "threshold": 3}]},
        {"from": "Idle", "to": "Opened", "conditions": [{"parameter": "Open", "mode": "If"}]}
    ]
})";

// The text must be well-formed JSON, since parse throws otherwise; mistakes in the content come
// back in errors with a null result. The file name is only a label for those errors.
std::shared_ptr<const AnimatorController> Parse(const char* text, Engine::ContentErrors& errors)
{
    return AnimatorController::FromJson(nlohmann::json::parse(text), "animators/Test.json", errors);
}

class AnimatorTest : public TestWorld
{
protected:
    static constexpr float Frame = 0.1f;

    // Behaviours are registered before parsing, because a state that names an unknown behaviour
    // makes the whole controller fail.
    AnimatorTest()
    {
        Engine::StateMachineBehaviourRegistry::Register<RecordingState>("RecordingState");
        Engine::StateMachineBehaviourRegistry::Register<OtherState>("OtherState");
        Engine::ContentErrors errors;
        controller = Parse(ScreenController, errors);
        EXPECT_TRUE(errors.empty()) << errors.front().ToString();
        animator = &CreateWith<Animator>("Screen");
        animator->controller = controller;
    }

    // Show alone carries a RecordingState, so index 0 is the one. at() throws if the animator has
    // none.
    RecordingState& Recorder() { return *animator->GetBehaviours<RecordingState>().at(0); }

    std::shared_ptr<const AnimatorController> controller;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultValues)
{
    // The state name is readable before the first step and already gives the default state.
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    Step(1, Frame);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);
    EXPECT_EQ(animator->GetInteger("Index"), 2);
    EXPECT_FALSE(animator->GetBool("Open"));
}

TEST_F(AnimatorTest, BehaviourSeesEnterNormalisedTimePastOneAndExit)
{
    animator->SetTrigger("Show");
    // This step takes the transition and enters Show at time 0; the clip advances from the next
    // step on.
    Step(1, Frame);
    ASSERT_EQ(animator->GetCurrentStateName(), "Show");
    EXPECT_EQ(Recorder().log, (std::vector<std::string>{"enter Show"}));

    // The seventh step reaches 1.4 and stays in Show; the eighth reaches 1.6, passes the exit time
    // of 1.5 and leaves for Idle.
    Step(8, Frame); // 0.2 of the 0.5 s clip per frame: 0.2 ... 1.6
    RecordingState& recorder = Recorder();
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"enter Show", "exit Show"}));
    ASSERT_FALSE(recorder.times.empty());
    // The first time recorded is 0.2, not 0: entering calls OnStateEnter without an update in the
    // same step.
    EXPECT_NEAR(recorder.times.front(), 0.2f, 1e-5f);
    EXPECT_GT(recorder.times.back(), 1.0f) << "a finished clip keeps counting past 1";
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerFiresATransitionOnceAndIsConsumed)
{
    animator->SetTrigger("Show");
    Step(1, Frame);
    ASSERT_EQ(animator->GetCurrentStateName(), "Show");
    // Three steps of 0.2 give 0.6. A trigger still set would have added another entry to the log
    // or put the time back.
    Step(3, Frame);
    EXPECT_EQ(Recorder().log, (std::vector<std::string>{"enter Show"})) << "the trigger must not fire again";
    EXPECT_NEAR(animator->GetNormalisedTime(), 0.6f, 1e-5f);

    // A trigger no transition can use stays set until one can: here the
    // any-state transition refuses to restart Show, so it waits for Idle.
    animator->SetTrigger("Show");
    Step(5, Frame); // 0.8 ... 1.6: back to Idle
    EXPECT_EQ(Recorder().log, (std::vector<std::string>{"enter Show", "exit Show"}));
    // Show was left in the step before, and Idle takes the waiting trigger only now: one step
    // takes one transition.
    Step(1, Frame);
    EXPECT_EQ(Recorder().log, (std::vector<std::string>{"enter Show", "exit Show", "enter Show"}));
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger)
{
    animator->SetTrigger("Show");
    // Both calls come before a step, so no transition has had a chance to use the trigger.
    animator->ResetTrigger("Show");
    Step(2, Frame);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ParameterByIdEqualsByName)
{
    // Writing by id and reading by name proves that both reach the same parameter; further down
    // the index is checked the other way round.
    animator->SetFloat(Animator::StringToHash("Speed"), 1.25f);
    animator->SetInteger(Animator::StringToHash("Index"), 7);
    animator->SetBool(Animator::StringToHash("Open"), true);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.25f);
    EXPECT_EQ(animator->GetInteger("Index"), 7);
    EXPECT_TRUE(animator->GetBool("Open"));

    animator->SetInteger("Index", -4);
    EXPECT_EQ(animator->GetInteger(Animator::StringToHash("Index")), -4);
    // The hash is usable at compile time and tells upper case from lower case.
    static_assert(Animator::StringToHash("Show") != Animator::StringToHash("show"));
}

TEST_F(AnimatorTest, ConditionsOnNumbersAndBools)
{
    struct Case
    {
        const char* name;
        // A plain function pointer; the lambdas below convert to it because they capture nothing.
        void (*set)(Animator&);
        const char* expected;
    };
    // Each case changes one parameter and leaves the others at defaults that meet no condition.
    // Greater is strict: 2.0 against a threshold of 2 stays in Idle, 2.5 goes to Fast.
    const Case cases[] = {
        {"float not above the threshold", [](Animator& a) { a.SetFloat("Speed", 2.0f); }, "Idle"},
        {"float above the threshold", [](Animator& a) { a.SetFloat("Speed", 2.5f); }, "Fast"},
        {"int equal", [](Animator& a) { a.SetInteger("Index", 3); }, "Three"},
        {"int not equal", [](Animator& a) { a.SetInteger("Index", 4); }, "Idle"},
        {"bool set", [](Animator& a) { a.SetBool("Open", true); }, "Opened"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new animator per case, so a value set by one case cannot steer the next; the
        // controller is shared.
        Engine::Animator& fresh = CreateWith<Animator>(c.name);
        fresh.controller = controller;
        c.set(fresh);
        Step(1, Frame);
        EXPECT_EQ(fresh.GetCurrentStateName(), c.expected);
    }
}

TEST_F(AnimatorTest, WrongParametersWarnAndChangeNothing)
{
    animator->SetTrigger("Missing");
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "no parameter \"Missing\""));
    // The parameter exists but has another type: the call is refused with a warning, and 3 is not
    // converted to true.
    animator->SetInteger("Open", 3);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "\"Open\" is a Bool, not a Int"));
    EXPECT_FALSE(animator->GetBool("Open"));
    // An unknown state leaves the animator where it was.
    animator->Play("Nowhere");
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "no state \"Nowhere\""));
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, GetBehavioursFindsEachTypeOnItsStates)
{
    EXPECT_EQ(animator->GetBehaviours<RecordingState>().size(), 1u);
    EXPECT_EQ(animator->GetBehaviours<OtherState>().size(), 1u);
    // Asking for the base class matches both kinds, one RecordingState and one OtherState.
    EXPECT_EQ(animator->GetBehaviours<Engine::StateMachineBehaviour>().size(), 2u);
    EXPECT_EQ(Recorder().TypeName(), "RecordingState");

    // Each animator has instances of its own.
    Animator& other = CreateWith<Animator>("Other");
    other.controller = controller;
    EXPECT_NE(other.GetBehaviours<RecordingState>().at(0), &Recorder());
}

TEST_F(AnimatorTest, UpdateModeChoosesTheClockAndDisabledAnimatorsStandStill)
{
    // Stops scaled time only; the steps below still advance unscaled time.
    engine.time.timeScale = 0.0f;
    Animator& ui = CreateWith<Animator>("Ui");
    ui.controller = controller;
    ui.updateMode = Engine::AnimatorUpdateMode::UnscaledTime;
    ui.SetTrigger("Show");
    animator->SetTrigger("Show");
    // The first step enters Show at 0 and the next two add 0.2 each, giving 0.4 on the unscaled
    // clock.
    Step(3, Frame);
    EXPECT_NEAR(ui.GetNormalisedTime(), 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(animator->GetNormalisedTime(), 0.0f) << "paused game time";

    // Disabled, it forgets its state and is not updated; enabled, it goes on.
    ui.SetEnabled(false);
    // A trigger set while disabled is kept: the state stays Idle through the steps below, and the
    // first step after enabling uses it.
    ui.SetTrigger("Show");
    Step(2, Frame);
    EXPECT_EQ(ui.GetCurrentStateName(), "Idle");
    ui.SetEnabled(true);
    Step(1, Frame);
    EXPECT_EQ(ui.GetCurrentStateName(), "Show");
}

// Sets a parameter of the animator beside it when created, as bots do.
struct Driver : Engine::Component
{
    // Needs an Animator on the same object by the time it runs.
    void OnCreate() override
    {
        auto* animator = GetComponent<Animator>();
        animator->SetInteger("Index", 9);
    }
};

TEST_F(AnimatorTest, ParametersSetWhenAnObjectIsCreatedSurviveItsActivation)
{
    Engine::SceneObject& bot = CreateObject("Bot");
    // The object is put together while inactive, so that switching it on comes after the
    // controller and the driver are in place.
    bot.SetActive(false);
    bot.AddComponent<Animator>()->controller = controller;
    bot.AddComponent<Driver>();
    bot.SetActive(true);
    Step(1, Frame);
    // Activation must not put Index back to its default of 2 once the driver has set 9.
    EXPECT_EQ(bot.GetComponent<Animator>()->GetInteger("Index"), 9);
}

TEST_F(AnimatorTest, ReenablingStartsAfreshFromTheDefaultState)
{
    animator->SetTrigger("Show");
    animator->SetInteger("Index", 9);
    Step(2, Frame);
    ASSERT_EQ(animator->GetCurrentStateName(), "Show");
    // Values set before disabling are dropped and Index returns to its default of 2. Those set
    // while disabled survive, as the trigger in the update mode test does.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_EQ(animator->GetInteger("Index"), 2);
}

TEST_F(AnimatorTest, PlayJumpsAndTellsTheBehaviours)
{
    Step(1, Frame);
    // Play needs no step: the state name changes and OnStateEnter has run by the time it returns.
    animator->Play("Show");
    EXPECT_EQ(animator->GetCurrentStateName(), "Show");
    animator->Play("Idle");
    // Idle carries no behaviour, so going back to it adds only the exit from Show.
    EXPECT_EQ(Recorder().log, (std::vector<std::string>{"enter Show", "exit Show"}));
}

TEST_F(AnimatorTest, BehaviourMayDeactivateItsObjectInTheMiddleOfAnUpdate)
{
    Engine::StateMachineBehaviourRegistry::Register<HidingState>("HidingState");
    Engine::ContentErrors errors;
    // With a length of 0.2 s, the exit time of 1.5 falls at 0.3 s, after HidingState has had its
    // chance to act. No default state is named, so the first one, Shown, is used.
    auto hiding = Parse(R"({"parameters": [{"name": "Hide", "type": "Trigger"}],
        "states": [{"name": "Shown"}, {"name": "Hiding", "length": 0.2, "behaviours": ["HidingState"]}],
        "transitions": [{"from": "Any State", "to": "Hiding", "conditions": [{"parameter": "Hide", "mode": "If"}]},
                        {"from": "Hiding", "to": "Shown", "hasExitTime": true, "exitTime": 1.5}]})",
                        errors);
    ASSERT_NE(hiding, nullptr);
    Animator& screen = CreateWith<Animator>("Pause");
    screen.controller = hiding;
    screen.SetTrigger("Hide");
    // The four steps give 0, 0.5, 1 and 1.5. The last one hides the object in the same update in
    // which the exit time is reached, so the animator has to cope with being switched off while a
    // transition is due.
    Step(4, Frame);
    EXPECT_FALSE(screen.GetSceneObject().IsActiveSelf());

    screen.GetSceneObject().SetActive(true);
    EXPECT_EQ(screen.GetCurrentStateName(), "Shown");
    // A further step shows that no Hide trigger was left behind to close the screen again.
    Step(1, Frame);
    EXPECT_EQ(screen.GetCurrentStateName(), "Shown");
    EXPECT_TRUE(screen.GetSceneObject().IsActiveSelf());
}

TEST(AnimatorControllerTest, BadContentNamesTheFilePointerAndProblem)
{
    Engine::StateMachineBehaviourRegistry::Register<RecordingState>("RecordingState");
    struct Case
    {
        const char* json;
        const char* pointer;
        const char* message;
    };
    // Duplicates are reported at the second definition, and a transition with neither conditions
    // nor an exit time is reported as a whole. The transition to the unknown state \"B\" has an
    // exit time, so the missing state is what gets reported.
    const Case cases[] = {
        {R"([])", "", "expected an object, found a list"},
        {R"({})", "", "missing \"states\""},
        {R"({"states": []})", "/states", "expected at least one state"},
        {R"({"states": [{"name": "A", "length": "long"}]})", "/states/0/length",
         "expected a number, found a string"},
        {R"({"states": [{"name": "A", "length": -1}]})", "/states/0/length",
         "expected a length of 0 seconds or more"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name", "state \"A\" is defined twice"},
        {R"({"states": [{"name": "A", "behaviours": ["Nope"]}]})", "/states/0/behaviours/0",
         "unknown state behaviour \"Nope\""},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "/defaultState", "no state named \"B\""},
        {R"({"parameters": [{"name": "P", "type": "Number"}], "states": [{"name": "A"}]})",
         "/parameters/0/type", "expected one of Float, Int, Bool, Trigger, found \"Number\""},
        {R"({"parameters": [{"name": "P", "type": "Int"}, {"name": "P", "type": "Bool"}], "states": [{"name": "A"}]})",
         "/parameters/1/name", "parameter \"P\" is defined twice"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})",
         "/transitions/0/to", "no state named \"B\""},
        {R"({"parameters": [{"name": "T", "type": "Trigger"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "T", "mode": "Greater"}]}]})",
         "/transitions/0/conditions/0/mode", "\"Greater\" does not apply to parameter \"T\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
             "conditions": [{"parameter": "Ghost", "mode": "If"}]}]})",
         "/transitions/0/conditions/0/parameter", "no parameter named \"Ghost\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "Any State", "to": "A"}]})",
         "/transitions/0", "a transition needs conditions or an exit time"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        Engine::ContentErrors errors;
        // Content errors give a null controller rather than a partly built one.
        EXPECT_EQ(Parse(c.json, errors), nullptr);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.front().file, "animators/Test.json");
        // Only the first error is compared, so the order in which the parser checks things matters
        // here.
        EXPECT_EQ(errors.front().pointer, c.pointer);
        EXPECT_EQ(errors.front().message, c.message);
    }
}

TEST(AnimatorControllerTest, MissingFileIsReported)
{
    Engine::ContentErrors errors;
    // The first argument is the path that is opened, the last the name used in errors, so the
    // message shows the content path and not the one on disk.
    EXPECT_EQ(AnimatorController::LoadFile("/nonexistent/Door.json", errors, "animators/Door.json"), nullptr);
    // Exactly one error: a file that cannot be opened must not go on to be reported as bad JSON
    // too.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "animators/Door.json: (root): the file cannot be opened");
}
} // namespace
