/*
 * Steps a world frame by frame to check how a follower carries a target object along a path: when
 * it starts, how far it gets, where it pauses and how it ends. MakeFollower builds a follower and
 * counts its OnEnd in the fixture's shared counter, and the tests then call StartMove and watch
 * the target's position. Derived fixtures add stop points, or a game control whose start event
 * sets patrols moving. Requests to the animator are written to a list of strings, so their order
 * can be compared as a whole.
 */
#include "game/bots/PathFollower.h"

#include "engine/core/Math.h"
#include "engine/path/PathCreator.h"
#include "game/bots/BotMove.h"
#include "game/bots/EnemyPatrol.h"
#include "game/bots/IMoveAnimation.h"
#include "game/progression/GameControl.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

namespace
{
using Engine::EndOfPathInstruction;

// Stands in for the bot's animator: writes down what the path asked of it.
class RecordingAnimation : public Engine::Component, public Entities::IMoveAnimation
{
public:
    // The log is kept by pointer and belongs to the fixture, so it has to outlive this component.
    explicit RecordingAnimation(std::vector<std::string>& log) : _log(&log) {}
    void PlayMove(MoveType moveType) override
    {
        _log->push_back(moveType == MoveType::Walk ? "Walk" : "Run");
    }
    void PlayIdle() override { _log->push_back("Idle"); }

private:
    std::vector<std::string>* _log;
};

// A straight path of length 10 from the origin along +x, a target standing
// at its start, and the follower on an object of its own at height 1.5 (the
// height the target keeps).
class PathFollowerTest : public TestWorld
{
protected:
    PathFollowerTest()
    {
        path = &CreateWith<Engine::PathCreator>("Path");
        path->SetAnchors({{0, 0, 0}, {10, 0, 0}});
        targetObject = &CreateObject("Target");
    }
    ~PathFollowerTest() override
    {
        // The objects go first, while the counter and the animation log that their components
        // point to still exist. The static game control instance is reset after that, so nothing
        // carries over to the next test.
        DestroyAllObjects();
        Controls::GameControl::ResetInstance();
    }

    // Built inactive and switched on once its fields are set, as content does.
    template <typename T = Entities::PathFollower>
    T& MakeFollower(EndOfPathInstruction end = EndOfPathInstruction::Stop, bool activate = true)
    {
        Engine::SceneObject& object = CreateObject("Follower");
        object.SetActive(false);
        object.GetTransform().SetPosition({0, 1.5f, 0});
        T& follower = *object.template AddComponent<T>();
        follower.isEnabled = true;
        follower.path = path;
        follower.target = targetObject;
        follower.endOfPathInstruction = end;
        // Followers made in the same test share this counter, so a test with two of them counts
        // the ends of both.
        follower.OnEnd.Subscribe([this] { ++ends; });
        // Passing false leaves the object inactive, so the caller can change more fields before
        // the follower's first frame and then call Activate itself.
        if (activate)
            Activate(follower);
        return follower;
    }
    void Activate(Engine::Component& follower)
    {
        follower.GetSceneObject().SetActive(true);
        Step(); // its first frame
    }
    template <typename T> T& WithAnimation(T& follower)
    {
        // The recorder is added to the follower's own object here, so the two are destroyed
        // together. Call this before StartMove, or the first animation request is missed.
        follower.Initialize(*follower.GetSceneObject().template AddComponent<RecordingAnimation>(animations));
        return follower;
    }

    glm::vec3 TargetPosition() const { return targetObject->GetTransform().GetPosition(); }
    // Frames until the target first leaves where it stands; -1 if it never does.
    int FramesUntilMoved(int limit)
    {
        const glm::vec3 from = TargetPosition();
        for (int frame = 1; frame <= limit; ++frame)
        {
            Step();
            // The comparison is exact, so even the smallest step counts as leaving. The frame
            // returned is the one in which the target moved.
            if (TargetPosition() != from)
                return frame;
        }
        return -1;
    }
    // Frames until OnEnd; -1 if it is not raised within the limit.
    int FramesUntilEnd(int limit)
    {
        for (int frame = 1; frame <= limit; ++frame)
        {
            Step();
            // The counter is not reset here, so if an end was already counted this returns 1 after
            // a single step.
            if (ends > 0)
                return frame;
        }
        return -1;
    }

    Engine::PathCreator* path = nullptr;
    Engine::SceneObject* targetObject = nullptr;
    int ends = 0;
    std::vector<std::string> animations;
};

TEST_F(PathFollowerTest, TenUnitsAtSpeedThreeFinishAboutThreePointTwoSecondsAfterTheFirstStep)
{
    Entities::PathFollower& follower = MakeFollower();
    follower.StartMove();

    const int delayFrames = FramesUntilMoved(120);
    // The target must stand still for the start delay, give or take one and a half frames, since
    // movement can be seen at whole frames only.
    EXPECT_NEAR(delayFrames * FrameTime, follower.startDelay, 1.5f * FrameTime);

    const int framesToEnd = FramesUntilEnd(600);
    ASSERT_GT(framesToEnd, 0);
    // Counted from the first movement, not from StartMove: 97 % of 10 units is 9.7, which at 3
    // units per second takes about 3.23 seconds.
    EXPECT_NEAR(framesToEnd * FrameTime, 3.2f, 0.1f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(follower.IsMoving());

    // It stops a little short of the last vertex, where the 97 % mark lies.
    const glm::vec3 end = TargetPosition();
    EXPECT_NEAR(10.0f - end.x, 0.3f, 0.1f);
    EXPECT_FLOAT_EQ(end.y, 1.5f);
    // A yaw of 90 degrees faces +x, the direction of the path.
    EXPECT_NEAR(targetObject->GetTransform().GetEulerAngles().y, 90.0f, 0.01f);

    // Stepping on after the end shows that OnEnd is not raised again and that the target stays
    // put.
    StepSeconds(2.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(TargetPosition(), end);
}

struct EndCase
{
    const char* name;
    EndOfPathInstruction end;
    bool finishes;
};

class PathFollowerEndTest : public PathFollowerTest, public ::testing::WithParamInterface<EndCase>
{
};

// Ten seconds at 3 units per second is 30 units of travel, enough for a looping or reversing
// follower to pass the end of the 10 unit path repeatedly. StopMove must then halt the target
// without raising OnEnd, whichever instruction is set.
TEST_P(PathFollowerEndTest, OnlyStopLetsTheFollowerFinish)
{
    Entities::PathFollower& follower = MakeFollower(GetParam().end);
    follower.StartMove();
    StepSeconds(10.0f); // three times the length of the path

    EXPECT_EQ(ends, GetParam().finishes ? 1 : 0);
    EXPECT_EQ(follower.IsMoving(), !GetParam().finishes);

    follower.StopMove();
    const glm::vec3 stoppedAt = TargetPosition();
    StepSeconds(1.0f);
    EXPECT_EQ(TargetPosition(), stoppedAt);
    EXPECT_EQ(ends, GetParam().finishes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Instructions, PathFollowerEndTest,
                         ::testing::Values(EndCase{"Stop", EndOfPathInstruction::Stop, true},
                                           EndCase{"Loop", EndOfPathInstruction::Loop, false},
                                           EndCase{"Reverse", EndOfPathInstruction::Reverse, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathFollowerTest, MovesInGameTimeAndStandsStillWhileTimeIsStopped)
{
    Entities::PathFollower& follower = MakeFollower();
    // With no delay, the distances below depend on speed and time scale alone.
    follower.startDelay = 0.0f;

    engine.time.timeScale = 0.0f;
    follower.StartMove();
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(TargetPosition().x, 0.0f) << "the start delay waits in game time";

    engine.time.timeScale = 1.0f;
    StepSeconds(1.0f);
    const float atFullSpeed = TargetPosition().x;
    EXPECT_NEAR(atFullSpeed, 3.0f, 0.1f);

    engine.time.timeScale = 0.0f;
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(TargetPosition().x, atFullSpeed);

    engine.time.timeScale = 0.5f;
    StepSeconds(1.0f);
    // One real second at half scale is 0.5 seconds of game time, so the target gains 3 * 0.5 = 1.5
    // units.
    EXPECT_NEAR(TargetPosition().x - atFullSpeed, 1.5f, 0.1f);
}

TEST_F(PathFollowerTest, AStartRequestContinuesFromWhereTheTargetStands)
{
    targetObject->GetTransform().SetPosition({5, 0, 0});
    Entities::PathFollower& follower = MakeFollower();
    follower.startDelay = 0.0f;
    follower.StartMove();
    Step();
    // The movement starts at the point of the path nearest the target, 5 units along, and one
    // frame at speed 3 adds about 0.05.
    EXPECT_NEAR(TargetPosition().x, 5.05f, 0.01f);

    // A later request does not start a second movement; it only re-anchors the first.
    targetObject->GetTransform().SetPosition({2, 0, 0});
    follower.StartMove();
    Step();
    // Two movements running at once would add 0.05 each and end near 2.10, outside the tolerance.
    EXPECT_NEAR(TargetPosition().x, 2.05f, 0.01f);
}

// StopMove is final: a later StartMove is ignored although WasStarted still reports true. Stopping
// also differs from finishing, as OnEnd is not raised.
TEST_F(PathFollowerTest, AStoppedFollowerNeverMovesAgain)
{
    Entities::PathFollower& follower = MakeFollower();
    follower.StartMove();
    StepSeconds(1.0f);
    follower.StopMove();
    const glm::vec3 stoppedAt = TargetPosition();

    follower.StartMove();
    StepSeconds(2.0f);
    EXPECT_EQ(TargetPosition(), stoppedAt);
    EXPECT_TRUE(follower.WasStarted());
    EXPECT_EQ(ends, 0);
}

TEST_F(PathFollowerTest, AChangedPathReanchorsTheDistanceToTheTarget)
{
    Entities::PathFollower& follower = MakeFollower();
    follower.startDelay = 0.0f;
    follower.StartMove();
    StepSeconds(1.0f);
    const float x = TargetPosition().x;

    // The same line reaching further back: the target now stands 5 units further along it.
    path->SetAnchors({{-5, 0, 0}, {15, 0, 0}});
    // Checked before the next step, so the distance has to be updated by the path change itself.
    // With the target near x = 3, it goes from about 3 to about 8.
    EXPECT_NEAR(follower.DistanceTravelled(), x + 5.0f, 0.05f);
    Step();
    // The new distance leads back to the same place in the world, so the target moves on by one
    // frame's 0.05 and does not jump.
    EXPECT_NEAR(TargetPosition().x, x + 0.05f, 0.02f);
}

TEST_F(PathFollowerTest, RefusesToStartWithoutItsPathOrWhenNotEnabled)
{
    Entities::PathFollower& disabled = MakeFollower();
    disabled.isEnabled = false;
    disabled.StartMove();
    StepSeconds(5.0f);
    EXPECT_FALSE(disabled.WasStarted());
    // The target is still exactly at the origin, so not even its height was changed to the
    // follower's 1.5.
    EXPECT_EQ(TargetPosition(), glm::vec3(0.0f));

    Entities::PathFollower& pathless = MakeFollower();
    pathless.path = nullptr;
    pathless.StartMove();
    StepSeconds(5.0f);
    EXPECT_FALSE(pathless.WasStarted());
    EXPECT_TRUE(logs.Contains("without a path"));
    EXPECT_EQ(ends, 0);
}

// Stop points at x = 3 and x = 6 on the way along the path.
class PathFollowerStopsTest : public PathFollowerTest
{
protected:
    // At the height the target keeps, since the distance to a stop point is a straight one.
    PathFollowerStopsTest()
    {
        near = &CreateObject("Near");
        // The target travels at height 1.5. A stop point left at height 0 would stay at least 1.5
        // away from it, beyond the stop distance of 0.5, and no pause would happen.
        near->GetTransform().SetPosition({3, 1.5f, 0});
        far = &CreateObject("Far");
        far->GetTransform().SetPosition({6, 1.5f, 0});
    }
    // Sets a pause of one second and no start delay, which the timings in the tests below are
    // worked out from. Points are appended in the order given, and that order decides which one
    // the follower waits for next.
    template <typename T> T& WithStops(T& follower, std::vector<Engine::SceneObject*> points)
    {
        follower.withStops = true;
        follower.stopInterval = 1.0f;
        follower.startDelay = 0.0f;
        for (Engine::SceneObject* point : points)
            follower.stopPoints.push_back(point);
        return follower;
    }
    // The places where the target stood still for at least half a second, in order.
    std::vector<float> Pauses(float seconds)
    {
        std::vector<float> pauses;
        float still = 0.0f;
        glm::vec3 last = TargetPosition();
        for (float t = 0.0f; t < seconds; t += FrameTime)
        {
            Step();
            const bool moved = TargetPosition() != last;
            last = TargetPosition();
            // Once the end is reached the target rests for good, and that rest must not be counted
            // as a pause.
            if (moved || ends > 0)
            {
                still = 0.0f;
                continue;
            }
            const bool wasShort = still < 0.5f;
            still += FrameTime;
            // True only in the frame where the standstill crosses half a second, so one long pause
            // is recorded once.
            if (wasShort && still >= 0.5f)
                pauses.push_back(last.x);
        }
        return pauses;
    }

    Engine::SceneObject* near = nullptr;
    Engine::SceneObject* far = nullptr;
};

TEST_F(PathFollowerStopsTest, PausesAtEachStopPointInTurn)
{
    Entities::PathFollower& follower = WithStops(MakeFollower(), {near, far});
    follower.StartMove();
    // The trip takes about 3.2 seconds and the two pauses one second each, so 7 seconds are enough
    // to reach the end.
    const std::vector<float> pauses = Pauses(7.0f);
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_NEAR(pauses[0], 3.0f - follower.stopDistance, 0.06f);
    EXPECT_NEAR(pauses[1], 6.0f - follower.stopDistance, 0.06f);
    EXPECT_EQ(ends, 1);
}

// The follower looks for one stop point at a time. It passes x = 3 while waiting for the one at 6,
// pauses near 5.5, and then waits for a point that already lies behind it.
TEST_F(PathFollowerStopsTest, StopPointsListedOutOfOrderPauseOnlyAtTheListedFirst)
{
    Entities::PathFollower& follower = WithStops(MakeFollower(), {far, near});
    follower.StartMove();
    const std::vector<float> pauses = Pauses(7.0f);
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_NEAR(pauses[0], 6.0f - follower.stopDistance, 0.06f);
}

TEST_F(PathFollowerStopsTest, ASingleStopPointPausesOncePerPass)
{
    // Round and round: the index wraps straight back to the same point.
    Entities::PathFollower& follower = WithStops(MakeFollower(EndOfPathInstruction::Loop), {near});
    follower.StartMove();
    // The first pause begins after about 0.83 seconds. The second comes one pause and one lap of
    // 3.33 seconds later, at about 5.2, and a third would not begin before 9.5.
    const std::vector<float> pauses = Pauses(7.0f); // two laps and a bit, with the pauses
    // When a pause ends the target is still within the stop distance of the same point, so the
    // follower must not pause there again until the next lap.
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_NEAR(pauses[0], 2.5f, 0.06f);
    EXPECT_NEAR(pauses[1], 2.5f, 0.06f);
}

TEST_F(PathFollowerStopsTest, APauseLastsItsIntervalInGameTime)
{
    Entities::PathFollower& follower = WithStops(MakeFollower(), {near});
    follower.StartMove();
    StepSeconds(1.0f); // reaches the stop point at 2.5 after about 0.85 s
    const float pausedAt = TargetPosition().x;

    engine.time.timeScale = 0.0f;
    // Three real seconds pass with no game time, which would be more than enough to end the pause
    // if it ran in real time.
    StepSeconds(3.0f);
    engine.time.timeScale = 1.0f;
    StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(TargetPosition().x, pausedAt) << "the pause has 0.15 s of game time still to run";
    // The remaining 0.15 seconds run out here, and the target walks for the other 0.35.
    StepSeconds(0.5f);
    EXPECT_GT(TargetPosition().x, pausedAt);
}

struct AnimationCase
{
    const char* name;
    // Chooses the component under test: an EnemyPatrol if true, a BotMove if false.
    bool patrol;
    MoveType moveType;
    bool withStops;
    std::vector<std::string> expected;
};

class FollowerAnimationTest : public PathFollowerStopsTest,
                              public ::testing::WithParamInterface<AnimationCase>
{
};

// What each kind of bot path asks of the animator on its way to the end.
TEST_P(FollowerAnimationTest, PlaysMoveAtTheStartAndIdleAtTheEnd)
{
    const AnimationCase& c = GetParam();
    if (c.patrol)
    {
        // The two branches differ in the component type alone; moveType, stops and animator are
        // all set before StartMove, which asks for the first animation.
        auto& patrol = WithAnimation(MakeFollower<Entities::EnemyPatrol>());
        patrol.moveType = c.moveType;
        if (c.withStops)
            WithStops(patrol, {near});
        patrol.StartMove();
    }
    else
    {
        auto& run = WithAnimation(MakeFollower<Entities::BotMove>());
        run.moveType = c.moveType;
        if (c.withStops)
            WithStops(run, {near});
        run.StartMove();
    }
    StepSeconds(6.0f);
    EXPECT_EQ(animations, c.expected);
    EXPECT_EQ(ends, 1);
}

// With a stop, the patrol goes idle at the pause and asks for its move animation again afterwards,
// while the run path asks for its move animation twice with no idle in between. Both finish with
// one idle at the end of the path.
INSTANTIATE_TEST_SUITE_P(
    Bots, FollowerAnimationTest,
    ::testing::Values(AnimationCase{"RunPathRunning", false, MoveType::Run, false, {"Run", "Idle"}},
                      AnimationCase{"RunPathWalking", false, MoveType::Walk, false, {"Walk", "Idle"}},
                      // The run path keeps its move animation through a pause.
                      AnimationCase{"RunPathWithStop", false, MoveType::Run, true, {"Run", "Run", "Idle"}},
                      AnimationCase{"PatrolWalking", true, MoveType::Walk, false, {"Walk", "Idle"}},
                      AnimationCase{
                          "PatrolWithStop", true, MoveType::Walk, true, {"Walk", "Idle", "Walk", "Idle"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathFollowerStopsTest, StoppedDuringAPauseThePatrolDoesNotWalkOn)
{
    auto& patrol = WithAnimation(MakeFollower<Entities::EnemyPatrol>());
    patrol.moveType = MoveType::Walk;
    WithStops(patrol, {near});
    patrol.StartMove();
    // The stop distance is reached after about 0.85 seconds and the pause lasts until about 1.85,
    // so 1.2 falls inside it.
    StepSeconds(1.2f); // in the pause
    ASSERT_EQ(animations, (std::vector<std::string>{"Walk", "Idle"}));
    const glm::vec3 pausedAt = TargetPosition();

    patrol.StopMove();
    StepSeconds(3.0f);
    // A pause that outlived StopMove would add a second Walk here.
    EXPECT_EQ(animations, (std::vector<std::string>{"Walk", "Idle"}));
    EXPECT_EQ(TargetPosition(), pausedAt);
}

TEST_F(PathFollowerTest, AnAnimatorDestroyedFirstIsNoLongerCalled)
{
    auto& run = MakeFollower<Entities::BotMove>();
    // The animator gets an object of its own, so it can be destroyed while the follower lives on.
    Engine::SceneObject& animatorObject = CreateObject("Animator");
    run.Initialize(*animatorObject.AddComponent<RecordingAnimation>(animations));
    run.startDelay = 0.0f;
    run.StartMove();
    Step(2);
    engine.Destroy(animatorObject);
    StepSeconds(5.0f);
    // Run was logged before the animator went. The follower still reaches its end and raises
    // OnEnd, but no Idle is asked for.
    EXPECT_EQ(animations, (std::vector<std::string>{"Run"}));
    EXPECT_EQ(ends, 1);
}

TEST_F(PathFollowerTest, ARunPathWithResetPosIsCarriedToTheBot)
{
    targetObject->GetTransform().SetPosition({5, 0, 5});
    auto& run = MakeFollower<Entities::BotMove>();
    run.resetPos = true;
    run.startDelay = 0.0f;
    run.StartMove();
    // Checked before a step is taken: StartMove itself moves the path's object to the target, and
    // the target stays where it was.
    EXPECT_EQ(path->GetTransform().GetPosition(), glm::vec3(5, 0, 5));

    Step();
    EXPECT_NEAR(TargetPosition().x, 5.05f, 0.01f);
    // The path now runs along z = 5. Had it stayed at the origin, the target would have been
    // pulled over to z = 0.
    EXPECT_NEAR(TargetPosition().z, 5.0f, 0.01f);
}

// The game control only as the patrols see it: its start-of-play event.
class EnemyPatrolTest : public PathFollowerTest
{
protected:
    EnemyPatrolTest()
    {
        Engine::SceneObject& object = CreateObject("GameControl");
        object.SetActive(false); // no level to spawn here
        gameControl = object.AddComponent<Controls::GameControl>();
        // Set in the constructor, so the instance is there before a patrol is activated and
        // subscribes to its event. The base destructor resets it.
        Controls::GameControl::Instance = gameControl;
    }

    Controls::GameControl* gameControl = nullptr;
};

TEST_F(EnemyPatrolTest, StartsWithPlayUnlessToldNotTo)
{
    auto& onStart = MakeFollower<Entities::EnemyPatrol>();
    Engine::SceneObject& otherTarget = CreateObject("Other");
    // Left inactive because moveOnStart has to be cleared before the patrol's first frame, by
    // which time it would have subscribed.
    auto& waiting = MakeFollower<Entities::EnemyPatrol>(EndOfPathInstruction::Stop, false);
    // A target of its own, so that movement of the shared target can come from the first patrol
    // alone.
    waiting.target = &otherTarget;
    waiting.moveOnStart = false;
    Activate(waiting);
    // Two patrols are active, but only the one with moveOnStart left on has subscribed.
    EXPECT_EQ(gameControl->OnGameStart.ListenerCount(), 1u);

    gameControl->OnGameStart.Raise();
    StepSeconds(1.0f);
    EXPECT_TRUE(onStart.IsMoving());
    EXPECT_GT(TargetPosition().x, 0.0f);
    EXPECT_FALSE(waiting.WasStarted());
}

TEST_F(EnemyPatrolTest, ADestroyedPatrolStopsListening)
{
    auto& patrol = MakeFollower<Entities::EnemyPatrol>();
    ASSERT_EQ(gameControl->OnGameStart.ListenerCount(), 1u);
    engine.Destroy(patrol.GetSceneObject());
    Step();
    EXPECT_EQ(gameControl->OnGameStart.ListenerCount(), 0u);
    // Raising the event after the patrol is gone shows that no call reaches the destroyed
    // component.
    gameControl->OnGameStart.Raise();
    Step();
}
} // namespace
