/*
 * Checks animation clips from their JSON text to the values they write on transforms and component
 * fields. Parse turns the text into a controller or a list of errors; the tests hand the
 * controller to an Animator, step a small world and compare the result with values worked out from
 * the keys. Bad curves are tested through Parse alone, without a world. Fader stands in for a
 * component with fields a curve may or may not drive.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Math.h"
#include "engine/scene/Transform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace
{
using Engine::Animator;
using Engine::AnimatorController;

// A component with a number field, as a UI alpha group has.
class Fader : public Engine::Component
{
public:
    // A float can be driven by a curve; the int below is there to be refused, which
    // BadCurvesAreReported checks.
    float alpha = 1.0f;
    int count = 0;
    static void Describe(Engine::TypeBuilder<Fader>& type)
    {
        // The clips refer to the component by this registered name, not by the C++ class name.
        type.Name("ClipTestFader").Field("alpha", &Fader::alpha).Field("count", &Fader::count);
    }
};

// Fader is registered before parsing because a curve naming an unknown component type is an error.
// Tests call this repeatedly in one process, so registering the same type again has to be
// accepted.
std::shared_ptr<const AnimatorController> Parse(const std::string& text, Engine::ContentErrors& errors)
{
    Engine::TypeRegistry::Global().Register<Fader>();
    return AnimatorController::FromJson(nlohmann::json::parse(text), "animators/Clip.json", errors);
}

TEST(AnimationCurveTest, LinearBetweenKeysAndHeldOutside)
{
    Engine::AnimationCurve curve;
    // Time 0.25 is halfway from 1 to 2 and gives 1.5; time 1 is halfway from 2 down to 0 and gives
    // 1. Times before the first or after the last key take that key's value.
    curve.keys = {{0.0f, 1.0f}, {0.5f, 2.0f}, {1.5f, 0.0f}};
    const std::pair<float, float> cases[] = {
        {-1.0f, 1.0f}, {0.0f, 1.0f}, {0.25f, 1.5f}, {0.5f, 2.0f}, {1.0f, 1.0f}, {1.5f, 0.0f}, {9.0f, 0.0f},
    };
    for (const auto& [time, value] : cases)
        EXPECT_FLOAT_EQ(curve.Evaluate(time), value) << "at " << time;
}

// A lid that opens over 0.5 s and a panel that fades in and pulses.
constexpr const char* ChestClips = R"({
    "parameters": [{"name": "Open", "type": "Trigger"}],
    "states": [
        {"name": "Closed"},
        {"name": "Opening", "clip": {"curves": [
            {"path": "Lid", "property": "localEulerAngles.x", "keys": [[0, 0], [0.5, 80]]},
            {"path": "Lid", "property": "localPosition.y", "keys": [[0, 1], [0.5, 1.5]]},
            {"component": "ClipTestFader", "property": "alpha", "keys": [[0, 0], [0.25, 1]]}]}},
        {"name": "Pulse", "loop": true, "clip": {"curves": [
            {"property": "localScale.y", "keys": [[0, 1], [0.5, 2], [1, 1]]}]}}
    ],
    "transitions": [
        {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "Open", "mode": "If"}]},
        {"from": "Opening", "to": "Pulse", "hasExitTime": true, "exitTime": 1}
    ]
})";

class AnimationClipTest : public TestWorld
{
protected:
    // An eighth of a second is exact in binary, so repeated steps reach key times such as 0.5
    // without rounding drift.
    static constexpr float Frame = 0.125f;

    AnimationClipTest()
    {
        Engine::ContentErrors errors;
        auto controller = Parse(ChestClips, errors);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front().ToString();
        Engine::SceneObject& chest = CreateObject("Chest");
        // The curves find this object by its path below the animator. The fader goes on the chest
        // itself, because its curve has no path.
        lid = &CreateObject("Lid", &chest).GetTransform();
        fader = chest.AddComponent<Fader>();
        animator = chest.AddComponent<Animator>();
        animator->controller = controller;
        self = &chest.GetTransform();
    }

    Engine::Transform* self = nullptr;
    Engine::Transform* lid = nullptr;
    Fader* fader = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimationClipTest, LengthDefaultsToTheLastKey)
{
    // States keep the order of the JSON, so 1 is Opening and 2 is Pulse. Opening has curves ending
    // at 0.25 s and 0.5 s, and the later one sets the length.
    EXPECT_FLOAT_EQ(animator->controller->States()[1].length, 0.5f);
    EXPECT_FLOAT_EQ(animator->controller->States()[2].length, 1.0f);
}

TEST_F(AnimationClipTest, CurvesDriveTransformsAndFieldsAsTheStatePlays)
{
    animator->SetTrigger("Open");
    Step(1, Frame); // enters Opening at 0
    EXPECT_FLOAT_EQ(fader->alpha, 0.0f);
    EXPECT_FLOAT_EQ(lid->GetLocalPosition().y, 1.0f);
    // The fader is halfway through its 0.25 s, the lid a quarter through its 0.5 s: 80 * 0.25 = 20
    // degrees and 1 + 0.5 * 0.25 = 1.125.
    Step(1, Frame); // 0.125 s
    EXPECT_NEAR(fader->alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(lid->GetLocalEulerAngles().x, 20.0f, 1e-3f);
    EXPECT_NEAR(lid->GetLocalPosition().y, 1.125f, 1e-5f);
    // The lid is three quarters through, 80 * 0.75 = 60 degrees, while the fader's last key lies
    // 0.125 s back.
    Step(2, Frame); // 0.375 s
    EXPECT_FLOAT_EQ(fader->alpha, 1.0f) << "held after its last key";
    EXPECT_NEAR(lid->GetLocalEulerAngles().x, 60.0f, 1e-3f);
}

TEST_F(AnimationClipTest, LoopingClipWrapsAround)
{
    // Play enters the state before any step, so the first step already advances the clip. The rows
    // below add up: 0.25 s gives 1.5, 0.5 s gives 2, 1 s gives 1, and 1.25 s wraps to 0.25 s and
    // gives 1.5 again.
    animator->Play("Pulse");
    const std::pair<int, float> frames[] = {{2, 1.5f}, {2, 2.0f}, {4, 1.0f}, {2, 1.5f}};
    for (const auto& [count, scale] : frames)
    {
        Step(count, Frame);
        EXPECT_NEAR(self->GetLocalScale().y, scale, 1e-5f)
            << "at normalised " << animator->GetNormalisedTime();
    }
}

TEST_F(AnimationClipTest, MissingTargetWarnsAndTheRestStillPlays)
{
    // This object has neither a Lid child nor a Fader, so the curves of Opening have no target
    // here. The warnings are expected as soon as Play returns, before a step.
    Animator& other = CreateWith<Animator>("NoLid");
    other.controller = animator->controller;
    other.Play("Opening");
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "animates \"Lid\", which is not below it"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "which has no ClipTestFader"));
    Step(1, Frame);
    EXPECT_EQ(other.GetCurrentStateName(), "Opening");
}

// The angles of one transform apply as written, whatever the rotation reads
// back as between two axes (a pitch past 90 reads back as another triple),
// and an axis without a curve keeps the value it reads.
TEST(AnimationClipEulerTest, AxesOfOneTransformApplyAsWritten)
{
    struct Case
    {
        const char* curves;
        glm::vec3 start;
        glm::vec3 expected;
    };
    // The first case pitches past 90 degrees. The second puts a position curve between two
    // rotation curves of the same transform and gives y no curve, so y must keep its starting 50.
    const Case cases[] = {
        {R"({"path": "Arm", "property": "localEulerAngles.x", "keys": [[0, 100]]},
            {"path": "Arm", "property": "localEulerAngles.y", "keys": [[0, 30]]},
            {"path": "Arm", "property": "localEulerAngles.z", "keys": [[0, 10]]})",
         {0, 0, 0},
         {100, 30, 10}},
        {R"({"path": "Arm", "property": "localEulerAngles.x", "keys": [[0, 20]]},
            {"path": "Arm", "property": "localPosition.y", "keys": [[0, 1]]},
            {"path": "Arm", "property": "localEulerAngles.z", "keys": [[0, 40]]})",
         {0, 50, 0},
         {20, 50, 40}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.curves);
        Engine::ContentErrors errors;
        const std::string json =
            std::string(R"({"states": [{"name": "Pose", "clip": {"curves": [)") + c.curves + "]}}]}";
        auto controller = Parse(json, errors);
        ASSERT_NE(controller, nullptr) << errors.front().ToString();

        Engine::Engine engine(1);
        Engine::SceneObject& body = engine.CreateObject("Body");
        Engine::Transform& arm = engine.CreateObject("Arm", &body.GetTransform()).GetTransform();
        arm.SetLocalEulerAngles(c.start);
        body.AddComponent<Animator>()->controller = controller;
        // The second step poses an arm the first has already turned, so an axis read back wrongly
        // from that rotation would show up.
        engine.Step(0.1f);
        engine.Step(0.1f);

        // Rotations are compared rather than angles, since different triples can describe the same
        // rotation.
        const glm::quat expected = Engine::Math::Euler(c.expected);
        EXPECT_LT(Engine::Math::Angle(arm.GetLocalRotation(), expected), 0.01f)
            << "reads " << arm.GetLocalEulerAngles().x << ", " << arm.GetLocalEulerAngles().y << ", "
            << arm.GetLocalEulerAngles().z;
    }
}

// A pose held still is posed again once something else turned or moved the
// transform (an aim constraint, a script), as a pose that changes would be.
TEST(AnimationClipEulerTest, AHeldPoseComesBackAfterSomethingElseMovedIt)
{
    Engine::ContentErrors errors;
    auto controller = Parse(R"({"states": [{"name": "Hold", "loop": true, "clip": {"curves": [
        {"path": "Arm", "property": "localEulerAngles.x", "keys": [[0, 30], [1, 30]]},
        {"path": "Arm", "property": "localPosition.y", "keys": [[0, 2], [1, 2]]}]}}]})",
                            errors);
    ASSERT_NE(controller, nullptr) << errors.front().ToString();
    Engine::Engine engine(1);
    Engine::SceneObject& body = engine.CreateObject("Body");
    Engine::Transform& arm = engine.CreateObject("Arm", &body.GetTransform()).GetTransform();
    body.AddComponent<Animator>()->controller = controller;
    for (int frame = 0; frame < 3; ++frame)
        engine.Step(0.1f);

    // This disturbs the animated x angle and y position, and also the y angle, which has no curve.
    // One step has to restore the first two and leave y at 90.
    arm.SetLocalEulerAngles({0, 90, 0});
    arm.SetLocalPosition({0, 5, 0});
    engine.Step(0.1f);
    EXPECT_LT(Engine::Math::Angle(arm.GetLocalRotation(), Engine::Math::Euler(30, 90, 0)), 0.01f)
        << "the animated axis comes back, the others stay as they were set";
    EXPECT_FLOAT_EQ(arm.GetLocalPosition().y, 2.0f);
}

TEST(AnimationClipContentTest, BadCurvesAreReported)
{
    struct Case
    {
        const char* curve;
        const char* pointer;
        const char* message;
    };
    // The pointer leads to the part at fault: two keys at time 0 blame the second key, while a
    // value of the wrong type blames the whole [time, value] pair.
    const Case cases[] = {
        {R"({"property": "position.x", "keys": [[0, 1]]})", "/states/0/clip/curves/0/property",
         "expected localPosition, localScale or localEulerAngles with .x, .y or .z, found \"position.x\""},
        {R"({"component": "Nothing", "property": "alpha", "keys": [[0, 1]]})",
         "/states/0/clip/curves/0/component", "unknown component type \"Nothing\""},
        {R"({"component": "ClipTestFader", "property": "count", "keys": [[0, 1]]})",
         "/states/0/clip/curves/0/property", "\"count\" is not a number field of ClipTestFader"},
        {R"({"property": "localScale.x", "keys": [[0, 1], [0, 2]]})", "/states/0/clip/curves/0/keys/1",
         "key times must start at 0 or later and increase"},
        {R"({"property": "localScale.x", "keys": [[0, "big"]]})", "/states/0/clip/curves/0/keys/0",
         "expected [time, value], found a list"},
        {R"({"property": "localScale.x", "keys": []})", "/states/0/clip/curves/0/keys",
         "expected at least one key"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.curve);
        Engine::ContentErrors errors;
        const std::string json =
            std::string(R"({"states": [{"name": "A", "clip": {"curves": [)") + c.curve + "]}}]}";
        // A bad curve yields no controller at all, and the first error carries the place and the
        // message.
        EXPECT_EQ(Parse(json, errors), nullptr);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.front().pointer, c.pointer);
        EXPECT_EQ(errors.front().message, c.message);
    }
}
} // namespace
