/*
 * Checks how dragging a finger, or holding it over a drag area, turns a view pivot, and how the
 * body's IK target follows. The pointer script feeds the input system, the input handler turns it
 * into movement by screen heights, and the controller adds that to a target angle held within
 * limits. The pivot then eases towards the target with inertia, or snaps to it when scoped with a
 * finger down. `Initialize` must come after the pivot's angles are set, since it takes its start
 * from them. The last tests drive the character's IK alone.
 */
#include "game/combat/RotateController.h"

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/ui/UiSystem.h"
#include "game/combat/Character.h"
#include "game/combat/InputHandler.h"
#include "game/combat/ScopeController.h"
#include "game/progression/ProgressStore.h"
#include "game/progression/SaveKeys.h"
#include "game/ui/widgets/DragAreaHolder.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <string>

namespace
{
constexpr float Dt = 1.0f / 60.0f;
// The fixture's window is a portrait phone; the turn is by screen heights.
constexpr float ScreenHeight = 1280.0f;

// Angles read back from a transform may come as 0 to 360, so a pitch of -10 can read as 350.
// Normalising lets tests compare signed values.
float Pitch(const Engine::Transform& t)
{
    return Controls::RotateController::NormalizeAngle(t.GetLocalEulerAngles().x);
}
float Yaw(const Engine::Transform& t)
{
    return Controls::RotateController::NormalizeAngle(t.GetLocalEulerAngles().y);
}

// The player's view pivot under a rotation controller, a body whose IK target
// starts at yaw 180 within (150, 210), and pointer input sampled each frame.
class RotateControllerTest : public TestWorld
{
protected:
    RotateControllerTest()
        : store(engine.AddSystem<Controls::ProgressStore>(Engine::FramePhase::Input).Store()),
          input(engine.AddSystem<Engine::Input>(Engine::FramePhase::Input))
    {
        // The input system reads from this script, so actions queued on `pointer` reach the
        // controller only as frames are stepped.
        input.SetSource(&pointer);
        Engine::UiSystem::Of(engine).screenSize = {720.0f, ScreenHeight};
        Controls::InputHandler::ResetInstance();
        UI::DragAreaHolder::ResetInstance();
        CreateWith<Controls::InputHandler>("Input").Toggle(true);

        Engine::SceneObject& player = CreateObject("Player");
        pivot = &CreateObject("Pivot", &player).GetTransform();
        controller = player.AddComponent<Controls::RotateController>();
        // The controller sits on the player but turns the child pivot, so the body, which is the
        // pivot's sibling, does not turn along with it.
        controller->target = &pivot->GetSceneObject();

        // Inactive until its fields are set, as content instantiation would have them.
        Engine::SceneObject& body = CreateObject("Body", &player);
        body.SetActive(false);
        ik = &CreateObject("IK", &body).GetTransform();
        ik->SetLocalEulerAngles({0, 180, 0});
        character = body.AddComponent<Entities::Character>();
        character->targetIK = &ik->GetSceneObject();
        character->rotationLimits = {150, 210};
        body.SetActive(true);
    }
    ~RotateControllerTest() override
    {
        // The objects are destroyed before the scope events and the shared instances are reset, so
        // a controller can still unsubscribe as it goes.
        DestroyAllObjects();
        Controls::ScopeController::ResetEvents();
        Controls::InputHandler::ResetInstance();
        UI::DragAreaHolder::ResetInstance();
    }

    // Initialises with the pivot at (pitch, yaw) and a wide aiming window, and turns the view on.
    void Boot(float pitch = 0.0f, float yaw = 0.0f)
    {
        // The order matters: the angles are the start that `Initialize` reads, and the limits are
        // in place before the view is switched on.
        pivot->SetLocalEulerAngles({pitch, yaw, 0});
        controller->Initialize(*character);
        controller->UpdateLimits({-60, 60}, {-5, 35});
        controller->Toggle(true);
    }
    // Snap mode with a finger resting on the screen: the pivot shows the target exactly.
    void HoldFingerScoped()
    {
        // Turns inertia off directly, the state that raising `SwitchScope` with true also leads
        // to. The finger is needed as well, because a scoped view without one stays where it is.
        controller->ToggleInertia(false);
        pointer.Press({400, 300});
    }

    Engine::SaveStore& store;
    Engine::Input& input;
    Engine::ScriptedPointer pointer;
    Engine::Transform* pivot = nullptr;
    Engine::Transform* ik = nullptr;
    Controls::RotateController* controller = nullptr;
    Entities::Character* character = nullptr;
};

// Whole turns are taken off until the angle lies in -180 to 180: 190 becomes -170 and 540 becomes
// 180. Both ends are kept with their sign, so -540 gives -180 and not 180.
TEST(RotateControllerAngles, NormalizeAngleKeepsBothEnds)
{
    struct Case
    {
        float in, out;
    };
    for (Case c : {Case{0, 0}, Case{180, 180}, Case{-180, -180}, Case{190, -170}, Case{350, -10},
                   Case{-190, 170}, Case{540, 180}, Case{720, 0}, Case{-540, -180}})
        EXPECT_FLOAT_EQ(Controls::RotateController::NormalizeAngle(c.in), c.out) << c.in;
}

// A yaw of 270 shows why the angle is normalised before it is limited: it counts as -90 and is
// held at -30, whereas limiting 270 directly would give 30, the wrong side.
TEST_F(RotateControllerTest, TargetPastALimitIsHeldAtTheLimit)
{
    struct Case
    {
        const char* name;
        float pitch, yaw;
        glm::vec2 horizontal;
        float expectedPitch, expectedYaw;
    };
    const Case cases[] = {
        {"pitch above the window", 40, 0, {-60, 60}, 35, 0},
        {"pitch read back as 350 is -10", -10, 0, {-60, 60}, -5, 0},
        {"yaw read back as 350 is -10", 10, 350, {-30, 30}, 10, -10},
        {"yaw past the maximum", 10, 100, {-30, 30}, 10, 30},
        {"yaw read back as 270 is -90", 0, 270, {-30, 30}, 0, -30},
        {"inside the window", 20, -20, {-30, 30}, 20, -20},
    };
    // Pressed once and never released, so the finger is down in every case and a single step shows
    // the target.
    HoldFingerScoped();
    for (const Case& c : cases)
    {
        pivot->SetLocalEulerAngles({c.pitch, c.yaw, 0});
        controller->Initialize(*character);
        controller->ToggleInertia(false);
        controller->UpdateLimits(c.horizontal, {-5, 35});
        controller->Toggle(true);
        Step();
        EXPECT_NEAR(Pitch(*pivot), c.expectedPitch, 1e-3f) << c.name;
        EXPECT_NEAR(Yaw(*pivot), c.expectedYaw, 1e-3f) << c.name;
    }
}

TEST_F(RotateControllerTest, SensitivityStepSetsTheSpeedAroundTheConfiguredOne)
{
    struct Case
    {
        int step;
        float speed;
    };
    for (Case c : {Case{-4, 0.75f}, Case{-1, 1.3125f}, Case{0, 1.5f}, Case{4, 2.25f}})
    {
        store.Save(StaticData::SaveKeys::MoveSensivity, c.step);
        // Restored for each case, because `Initialize` overwrites the field with the scaled speed
        // and the next case would otherwise scale that result.
        controller->rotationSpeed = 1.5f;
        controller->Initialize(*character);
        EXPECT_EQ(controller->Sensivity(), c.step);
        EXPECT_FLOAT_EQ(controller->rotationSpeed, c.speed) << "step " << c.step;
    }
}

TEST_F(RotateControllerTest, ChangeSensivityExtrapolatesPastTheLimitsAndSaves)
{
    store.Save(StaticData::SaveKeys::MoveSensivity, 4);
    controller->Initialize(*character);
    // Step 5 lies past the limit of 4 and is not held back: 2.25 + 0.1875 = 2.4375. Going back by
    // 9 gives step -4 and 0.75, which works only if the range is not derived again from the
    // changed speed.
    EXPECT_EQ(controller->ChangeSensivity(1), 5);
    EXPECT_FLOAT_EQ(controller->rotationSpeed, 2.4375f);
    EXPECT_EQ(store.Load(StaticData::SaveKeys::MoveSensivity, 0), 5);
    EXPECT_EQ(controller->ChangeSensivity(-9), -4);
    EXPECT_FLOAT_EQ(controller->rotationSpeed, 0.75f) << "the limits stay those of the configured speed";
    EXPECT_EQ(store.Load(StaticData::SaveKeys::MoveSensivity, 0), -4);
    EXPECT_EQ(controller->SensivityLimits(), glm::vec2(-4, 4));
}

TEST_F(RotateControllerTest, ScopedViewTurnsAtAQuarterAndFollowsTheFingerExactly)
{
    Boot();
    HoldFingerScoped();
    pointer.DragTo({450, 350}, 1).Hold(1);
    // Two frames, the press and the drag, are enough, since a snapped view shows the drag in the
    // frame it happens.
    Step(2);
    // Speed times the scoped factor 0.5 times the share of the height: 1.5 * 0.5 * 50 / 1280 is
    // about 0.029 degrees. Without the scope the factor is 2, hence the quarter.
    const float step = 1.5f * 0.5f * 50.0f / ScreenHeight;
    EXPECT_NEAR(Yaw(*pivot), step, 1e-4f);
    EXPECT_NEAR(Pitch(*pivot), -step, 1e-4f) << "moving up turns the view up";
}

TEST_F(RotateControllerTest, InertiaEasesTowardsTheTargetAndScopeSnapsToIt)
{
    Boot();
    pointer.Press({400, 300}).DragTo({900, 300}, 10).Hold(5).Release();
    // One frame for the press and ten for drags of 50 pixels. All the movement is in by now, so
    // the target is 1.5 * 2 * 500 / 1280, about 1.17 degrees, and the pivot lags only because it
    // eases.
    Step(11);
    const float target = 1.5f * 2.0f * 500.0f / ScreenHeight;
    const float eased = Yaw(*pivot);
    EXPECT_GT(eased, 0.0f);
    EXPECT_LT(eased, target - 0.1f) << "still easing";

    Controls::ScopeController::SwitchScope.Raise(true);
    EXPECT_FALSE(controller->InertiaOn());
    // Falls in the five held frames, so the finger is still down when the scope snaps the view.
    Step();
    EXPECT_NEAR(Yaw(*pivot), target, 1e-3f) << "the finger is down: snapped at once";

    Step(10); // the finger lifts
    UI::DragAreaHolder& holder = CreateWith<UI::DragAreaHolder>("DragAreas");
    // A drag area turns a scoped view while a finger is down, so a yaw that stays still here shows
    // that the missing finger is what holds it.
    holder.direction = 1.0f;
    Step(10);
    EXPECT_NEAR(Yaw(*pivot), target, 1e-3f) << "scoped and no finger: the view stays put";

    Controls::ScopeController::SwitchScope.Raise(false);
    EXPECT_TRUE(controller->InertiaOn());
}

// The same swipe, as a share of the screen, turns the view as far whatever
// the window and the frame rate: a quarter of the screen's height across and
// a tenth up, in a quarter of a second, eased in with inertia.
TEST_F(RotateControllerTest, TheTurnIsByTheDistanceDraggedNotByTheFrameRate)
{
    struct Case
    {
        const char* name;
        glm::vec2 screen;
        float dt;
    };
    const Case cases[] = {
        {"portrait at 60", {720, 1280}, 1.0f / 60.0f},
        {"portrait at 30", {720, 1280}, 1.0f / 30.0f},
        {"landscape at 60", {1280, 720}, 1.0f / 60.0f},
        {"landscape at 30", {1280, 720}, 1.0f / 30.0f},
    };
    for (const Case& c : cases)
    {
        Engine::UiSystem::Of(engine).screenSize = c.screen;
        Boot();
        const glm::vec2 from = 0.5f * c.screen;
        // A quarter of a second in frames, 15 at 60 a second, so the swipe covers the same
        // distance in about the same time at either rate.
        const int frames = static_cast<int>(std::lround(0.25f / c.dt));
        // Both parts are scaled by the height, also the horizontal one: 0.25 is 320 pixels in
        // portrait and 180 in landscape, and both turn the view by 0.25 * 1.5 * 2 = 0.75 degrees.
        pointer.Press(from).DragTo(from + glm::vec2(0.25f, 0.1f) * c.screen.y, frames).Release();
        Step(frames + 2, c.dt);
        // Three seconds let the easing finish: at rate 5 about e^-15 of the distance is left, far
        // below the tolerance.
        Step(static_cast<int>(std::lround(3.0f / c.dt)), c.dt);
        EXPECT_NEAR(Yaw(*pivot), 0.25f * 1.5f * 2.0f, 1e-3f) << c.name;
        EXPECT_NEAR(Pitch(*pivot), -0.1f * 1.5f * 2.0f, 1e-3f) << c.name;
    }
}

// A quick real swipe (600 pixels at 60 a frame on a 720 pixel high window)
// turns the view; a finger that lands elsewhere in one frame turns nothing;
// nor does a drag over the paused game.
TEST_F(RotateControllerTest, QuickSwipesTurnJumpsAndPausedDragsDoNot)
{
    Engine::UiSystem::Of(engine).screenSize = {1280, 720};
    Boot();
    HoldFingerScoped();
    pointer.DragTo({1000, 300}, 10).Hold(1);
    // The press, ten drags and the hold. Each drag of 60 pixels is under a fifth of the height,
    // 144 here, so the jump filter takes them all.
    Step(12);
    const float swiped = Yaw(*pivot);
    EXPECT_NEAR(swiped, 1.5f * 0.5f * 600.0f / 720.0f, 1e-3f) << "600 pixels, 60 a frame";

    // 400 pixels after a still frame exceed both 144 and four times zero. The filter then repeats
    // the frame before, which was zero, so nothing is added to the target.
    pointer.DragTo({600, 300}, 1).Hold(2);
    Step(3);
    EXPECT_NEAR(Yaw(*pivot), swiped, 1e-4f) << "a 400 pixel jump from a resting finger";

    engine.time.timeScale = 0.0f;
    pointer.DragTo({800, 300}, 10).Hold(1);
    Step(11);
    engine.time.timeScale = 1.0f;
    // Two frames after the pause ends, to show that the paused movement is not caught up later.
    Step(2);
    EXPECT_NEAR(Yaw(*pivot), swiped, 1e-4f) << "dragged while paused";
}

TEST_F(RotateControllerTest, DragAreasTurnTheView)
{
    struct Case
    {
        float direction;
        bool inertia;
        float perSecond;
    };
    for (Case c : {Case{1, false, 0.75f}, Case{-1, false, -0.75f}, Case{0, false, 0.0f}})
    {
        // Each case creates its own holder, so the instance of the case before is dropped first.
        UI::DragAreaHolder::ResetInstance();
        Boot();
        HoldFingerScoped();
        UI::DragAreaHolder& holder = CreateWith<UI::DragAreaHolder>("DragAreas");
        holder.direction = c.direction;
        // Sixty frames make up one second, and one more is needed for the last movement to show. A
        // scoped view turns at 1.5 * 0.5 = 0.75 degrees a second.
        Step(61);
        // The drag moves the target after this frame's Rotate: it shows one frame later.
        EXPECT_NEAR(Yaw(*pivot), c.perSecond, 1e-3f) << c.direction;
        engine.Destroy(holder.GetSceneObject());
        // Lifts the finger and plays that frame, so the next case begins with a press of its own.
        pointer.Release();
        Step();
    }
}

TEST_F(RotateControllerTest, DragAreaAtFullSpeedWithInertia)
{
    Boot();
    UI::DragAreaHolder& holder = CreateWith<UI::DragAreaHolder>("DragAreas");
    holder.direction = 1.0f;
    Step(600);
    // Easing at rate 5 trails a steady 1.5 degrees a second by 1.5 / 5.
    EXPECT_NEAR(Yaw(*pivot), 1.5f * 10.0f - 0.3f, 0.02f) << "ten seconds at 1.5 degrees a second";
}

TEST_F(RotateControllerTest, SwitchedOffTheViewFreezes)
{
    Boot();
    // Switched off before the press, so a drag that would turn a scoped view must leave the pivot
    // at zero.
    controller->Toggle(false);
    HoldFingerScoped();
    pointer.DragTo({450, 300}, 5);
    Step(6);
    EXPECT_NEAR(Yaw(*pivot), 0.0f, 1e-4f);
}

TEST_F(RotateControllerTest, LookAtFacesThePointAndResetsTheTarget)
{
    Boot();
    // Facing along +x is a yaw of 90, outside the window of -60 to 60 that `Boot` sets, so the
    // window is moved to contain it.
    controller->UpdateLimits({60, 120}, {-5, 35});
    controller->LookAt(pivot->GetPosition() + glm::vec3(10, 0, 0));
    EXPECT_NEAR(Yaw(*pivot), 90.0f, 1e-3f);
    // Snapping makes the pivot show the target itself. Had `LookAt` turned only the pivot, these
    // frames would pull it back to the old target.
    HoldFingerScoped();
    Step(2);
    EXPECT_NEAR(Yaw(*pivot), 90.0f, 1e-3f) << "the target was reset to the new facing";
    EXPECT_NEAR(ik->GetLocalEulerAngles().y, 180.0f, 1e-3f) << "the IK turns by the change since the reset";
}

TEST_F(RotateControllerTest, BodyYawFollowsTheViewWithinItsLimits)
{
    Boot(0, 0);
    controller->UpdateLimits({-60, 60}, {-5, 35});
    HoldFingerScoped();
    pointer.DragTo({450, 300}, 1).Hold(1);
    Step(3);
    // The IK starts at 180 and adds the view's change, about 0.029 degrees here, far inside its
    // limits of 150 and 210.
    EXPECT_NEAR(ik->GetLocalEulerAngles().y, 180.0f + Yaw(*pivot), 1e-3f);
}

TEST_F(RotateControllerTest, ScopeHandlerGoesWithTheController)
{
    Step(); // the controller subscribes on its first frame
    const std::size_t listening = Controls::ScopeController::SwitchScope.ListenerCount();
    // Destroying the player takes the controller with it. The count must drop by exactly one,
    // which shows that its handler was removed.
    engine.Destroy(controller->GetSceneObject());
    Step();
    EXPECT_EQ(Controls::ScopeController::SwitchScope.ListenerCount(), listening - 1);
}

// The delta's yaw is added to the starting 180 and then held: 180 + 40 = 220 becomes 210. A delta
// of 370 gives 550, which counts as 190, so full turns come off before the limits apply. With the
// limits swapped to (210, 150), the first of the pair wins.
TEST(CharacterIK, YawFromTheStartWithinLimitsAsReadBack)
{
    struct Case
    {
        const char* name;
        glm::vec2 limits;
        glm::vec3 delta;
        float yaw;
    };
    const Case cases[] = {
        {"inside", {150, 210}, {0, 20, 0}, 200},
        {"past the maximum", {150, 210}, {0, 40, 0}, 210},
        {"past the minimum", {150, 210}, {0, -40, 0}, 150},
        {"pitch and roll of the delta ignored", {150, 210}, {30, 10, 45}, 190},
        {"min above max holds at one end", {210, 150}, {0, 0, 0}, 210},
        {"a full turn reads back the same", {150, 210}, {0, 370, 0}, 190},
    };
    for (const Case& c : cases)
    {
        Engine::Engine engine{1};
        Engine::SceneObject& body = engine.CreateObject("Body");
        body.SetActive(false);
        Engine::Transform& ik = engine.CreateObject("IK", &body.GetTransform()).GetTransform();
        // The pitch of 5 is there to show that turning the yaw leaves it alone, even when the
        // delta has a pitch of its own.
        ik.SetLocalEulerAngles({5, 180, 0});
        auto* character = body.AddComponent<Entities::Character>();
        character->targetIK = &ik.GetSceneObject();
        character->rotationLimits = c.limits;
        body.SetActive(true);

        character->RotateIK(c.delta);
        EXPECT_NEAR(ik.GetLocalEulerAngles().y, c.yaw, 1e-3f) << c.name;
        EXPECT_NEAR(ik.GetLocalEulerAngles().x, 5.0f, 1e-3f) << c.name << ": pitch kept";
    }
}

TEST(CharacterIK, StartRotateTakesTheResultAsTheNewStart)
{
    Engine::Engine engine{1};
    Engine::SceneObject& body = engine.CreateObject("Body");
    body.SetActive(false);
    Engine::Transform& ik = engine.CreateObject("IK", &body.GetTransform()).GetTransform();
    ik.SetLocalEulerAngles({0, 180, 0});
    auto* character = body.AddComponent<Entities::Character>();
    character->targetIK = &ik.GetSceneObject();
    // Wide enough that no limit takes part in the result.
    character->rotationLimits = {0, 360};
    body.SetActive(true);

    // The first call moves the start from 180 to 195, so the second ends at 205. Measured from the
    // old start it would end at 190.
    character->StartRotateIK({0, 15, 0});
    character->RotateIK({0, 10, 0});
    EXPECT_NEAR(ik.GetLocalEulerAngles().y, 205.0f, 1e-3f);
}
} // namespace
