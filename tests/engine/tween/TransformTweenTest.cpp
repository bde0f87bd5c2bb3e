/*
 * Runs the tweens that act on a Transform, such as moves, turns, punches, jumps and scaling, and
 * checks the pose partway and at the end. Most expected values follow from linear easing, where
 * half the time means half the way. The last tests check that tweens belong to their transform:
 * they end when it is destroyed and can be killed through it.
 */
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenWorld.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
using Engine::Ease;
using Engine::LoopType;
using Engine::RotateMode;
using Engine::Tween;

class TransformTweenTest : public TweenWorld
{
};

TEST_F(TransformTweenTest, MoveLocalMoveAndScaleReachTheirEnds)
{
    Engine::Transform& parent = NewTransform();
    parent.SetLocalPosition({10, 0, 0});
    Engine::Transform& child = NewTransform(&parent);
    Engine::Transform& other = NewTransform();

    // Move takes a world position: with the parent at x = 10, the target {10, 5, 0} is {0, 5, 0}
    // in the child's own space.
    tweens.Move(child, {10, 5, 0}, 1.0f);
    tweens.LocalMove(other, {1, 2, 3}, 1.0f);
    tweens.Scale(other, 2.0f, 1.0f);
    Run(1.1f);
    ExpectVec3Near(child.GetLocalPosition(), {0, 5, 0});
    ExpectVec3Near(other.GetLocalPosition(), {1, 2, 3});
    ExpectVec3Near(other.GetLocalScale(), {2, 2, 2});
}

TEST_F(TransformTweenTest, SingleAxisMoveLeavesTheOtherAxesToOthers)
{
    Engine::Transform& t = NewTransform();
    tweens.LocalMoveY(t, 4.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    // The tween may write only y, so the new x and z have to survive the frames that follow.
    t.SetLocalPosition({7, t.GetLocalPosition().y, -1}); // moved by gameplay meanwhile
    Run(0.6f);
    ExpectVec3Near(t.GetLocalPosition(), {7, 4, -1});
}

TEST_F(TransformTweenTest, FastRotationTakesTheShortWayBeyond360TakesTheLongOne)
{
    Engine::Transform& fast = NewTransform();
    Engine::Transform& full = NewTransform();
    fast.SetLocalEulerAngles({0, 350, 0});
    // From 350 to 10 the short way is 20 degrees forward through 0, which gives 0 at half time and
    // 5 at three quarters. Beyond360 keeps the full 720 degrees: 360 at half time, which reads as
    // 0, and 540 at three quarters, which reads as 180.
    tweens.LocalRotate(fast, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    tweens.LocalRotate(full, {0, 720, 0}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
    Run(0.5f);
    // An angle just below a full turn reads as almost 360, so the expected value switches from 0
    // to 360 in that case.
    EXPECT_NEAR(fast.GetLocalEulerAngles().y, 0.0f + (fast.GetLocalEulerAngles().y > 180 ? 360 : 0), 0.5f);
    EXPECT_NEAR(full.GetLocalEulerAngles().y, 0.0f + (full.GetLocalEulerAngles().y > 180 ? 360 : 0), 0.5f);
    Run(0.25f);
    EXPECT_NEAR(fast.GetLocalEulerAngles().y, 5.0f, 0.5f);
    EXPECT_NEAR(full.GetLocalEulerAngles().y, 180.0f, 0.5f);
    Run(0.3f);
    EXPECT_NEAR(fast.GetLocalEulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(TransformTweenTest, IncrementalRotationKeepsTurningAQuarterPerLoop)
{
    Engine::Transform& t = NewTransform();
    glm::vec3 start = t.GetLocalEulerAngles();
    tweens.LocalRotate(t, start + glm::vec3(0, 90, 0), 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    float expected[] = {90, 180, 270, 0, 90};
    for (float yaw : expected)
    {
        Run(1.0f);
        float y = t.GetLocalEulerAngles().y;
        // Measures the distance around the circle, so that 359.5 against an expected 0 counts as
        // 0.5 and not as 359.5.
        EXPECT_NEAR(std::min(std::fabs(y - yaw), 360.0f - std::fabs(y - yaw)), 0.0f, 1.0f) << "got " << y;
    }
}

TEST_F(TransformTweenTest, PunchesSwingAndEndExactlyWhereTheyStarted)
{
    Engine::Transform& scaled = NewTransform();
    Engine::Transform& turned = NewTransform();
    scaled.SetLocalScale({2, 2, 2});
    turned.SetLocalEulerAngles({10, 20, 0});
    glm::vec3 startAngles = turned.GetLocalEulerAngles();
    tweens.PunchScale(scaled, glm::vec3(0.2f), 0.5f, 10, 1.0f);
    tweens.PunchRotation(turned, {-5, 0, 0}, 0.3f, 0, 0.0f);

    float largest = 0.0f, smallest = 10.0f;
    // The peaks lie somewhere between the start and the end, so the scale is sampled after every
    // frame instead of at one chosen time.
    for (int i = 0; i < 40; ++i)
    {
        Step();
        largest = std::max(largest, scaled.GetLocalScale().x);
        smallest = std::min(smallest, scaled.GetLocalScale().x);
    }
    EXPECT_GT(largest, 2.1f);
    EXPECT_LT(smallest, 1.95f); // elasticity 1 swings back past the start
    ExpectVec3Near(scaled.GetLocalScale(), {2, 2, 2}, 1e-5f);
    ExpectVec3Near(turned.GetLocalEulerAngles(), startAngles, 1e-3f);
}

TEST_F(TransformTweenTest, EndlessRestartingPunchReturnsToStartEachLoop)
{
    Engine::Transform& t = NewTransform();
    tweens.PunchScale(t, glm::vec3(0.25f), 1.0f, 1, 1.0f).SetLoops(-1, LoopType::Restart);
    Run(0.5f);
    EXPECT_GT(t.GetLocalScale().x, 1.05f);
    // Three seconds in all put the punch at the seam between two loops, where the scale must be
    // back at 1. The tolerance is loose because the tween goes on and the last frame need not hit
    // the seam exactly.
    Run(2.5f);
    ExpectVec3Near(t.GetLocalScale(), {1, 1, 1}, 0.02f);
}

TEST_F(TransformTweenTest, LookAtYTurnsAboutTheVerticalOnly)
{
    Engine::Transform& t = NewTransform();
    t.SetPosition({1, 0, 1});
    t.SetEulerAngles({10, 0, 0});
    // Only the horizontal offset of 10 along x decides the yaw, which gives 90 degrees. The height
    // of 50 is ignored, and the pitch of 10 set above stays.
    tweens.LookAtY(t, {11, 50, 1}, 0.5f); // to the right (+x), far above
    Run(0.6f);
    glm::vec3 angles = t.GetEulerAngles();
    EXPECT_NEAR(angles.x, 10.0f, 1e-2f);
    EXPECT_NEAR(angles.y, 90.0f, 1e-2f);
    EXPECT_NEAR(angles.z, 0.0f, 1e-2f);
}

TEST_F(TransformTweenTest, LocalJumpHopsAndLands)
{
    Engine::Transform& t = NewTransform();
    t.SetLocalPosition({0, 1, 0});
    // Two hops of height 0.65 share the 1 s and the 4 units. At 0.25 s the first is at its top, at
    // x = 1 and y = 1 + 0.65; at 0.5 s it touches down at x = 2.
    tweens.LocalJump(t, {4, 1, 0}, 0.65f, 2, 1.0f).SetEase(Ease::Linear);
    Run(0.25f);
    ExpectVec3Near(t.GetLocalPosition(), {1, 1.65f, 0}, 0.02f);
    Run(0.25f);
    ExpectVec3Near(t.GetLocalPosition(), {2, 1, 0}, 0.02f);
    Run(0.55f);
    ExpectVec3Near(t.GetLocalPosition(), {4, 1, 0}, 1e-4f);
}

TEST_F(TransformTweenTest, DestroyedTransformKillsItsTweensSilently)
{
    Engine::Transform& doomed = NewTransform();
    Tween move = tweens.LocalMove(doomed, {5, 0, 0}, 1.0f).OnComplete(Note("complete"));
    // Still waiting out its delay when the transform dies at 0.2 s, so a tween that has not begun
    // is covered as well.
    Tween punch = tweens.PunchScale(doomed, glm::vec3(1), 1.0f).SetDelay(0.5f).OnComplete(Note("punch"));
    Run(0.2f);
    DestroyNow(doomed);
    Run(2.0f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(punch.IsActive());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(logs.Lines().empty());
}

TEST_F(TransformTweenTest, KillByTransformTakesItsTweensAndNotOthers)
{
    Engine::Transform& a = NewTransform();
    Engine::Transform& b = NewTransform();
    tweens.LocalMove(a, {1, 0, 0}, 1.0f);
    tweens.LocalRotate(a, {0, 90, 0}, 1.0f);
    tweens.DelayedCall(1.0f, Note("owned by a")).SetTarget(&a);
    tweens.LocalMove(b, {1, 0, 0}, 1.0f);
    // The count includes the delayed call, which belongs to the transform only through SetTarget.
    // No frame has run yet, so the position is still the original one.
    EXPECT_EQ(tweens.Kill(&a), 3);
    Run(1.1f);
    ExpectVec3Near(a.GetLocalPosition(), {0, 0, 0});
    ExpectVec3Near(b.GetLocalPosition(), {1, 0, 0});
    EXPECT_TRUE(log.empty());
}
} // namespace
