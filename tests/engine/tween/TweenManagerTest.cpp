/*
 * Covers what tweens have in common: how a start value is read, delays, loops, the two clocks,
 * handles and the ways to kill a tween. Each test creates tweens on the shared manager, advances
 * time with Run or Step and then looks at the driven value, the log of notes or the number of
 * active tweens. Many cases change the set of tweens from inside a callback, while the manager is
 * in the middle of an update. The last ones drive user interface widgets and pass bad arguments.
 */
#include "engine/tween/TweenManager.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/tween/TweenWorld.h"

#include <gtest/gtest.h>

namespace
{
using Engine::Ease;
using Engine::LoopType;
using Engine::Tween;
using Engine::TweenClock;

class TweenManagerTest : public TweenWorld
{
protected:
    // Both lambdas hold a reference to the variable, so it has to stay alive for as long as the
    // tween is updated.
    Tween FloatTween(float& value, float end, float duration)
    {
        return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    }
};

TEST_F(TweenManagerTest, FloatTweenFollowsDefaultEaseAndCompletesOnce)
{
    float value = 2.0f;
    int completed = 0;
    FloatTween(value, 6.0f, 1.0f).OnComplete([&] { ++completed; });

    Run(0.5f);
    EXPECT_NEAR(value, 2.0f + 4.0f * 0.75f, 1e-3f); // out-quad at half time
    Run(0.6f);
    EXPECT_FLOAT_EQ(value, 6.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, StartValueIsReadWhenTheDelayEnds)
{
    float value = 0.0f;
    FloatTween(value, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Run(0.25f);
    value = 5.0f; // someone else moved it while the tween waited
    // The delay ends at 0.5 s and the tween then runs for half its length. It starts from the 5
    // set meanwhile, which gives 5 + 5 * 0.5 = 7.5; a start read at creation would give 5.
    Run(0.25f + 0.5f);
    EXPECT_NEAR(value, 7.5f, 0.2f);
}

TEST_F(TweenManagerTest, KilledHandleIsInertAfterItsSlotIsReused)
{
    Tween first = tweens.DelayedCall(1.0f, Note("first"));
    first.Kill();
    EXPECT_FALSE(first.IsActive());

    Tween second = tweens.DelayedCall(1.0f, Note("second"));
    ASSERT_TRUE(second.IsActive());
    // The handle is stale by now. Completing, delaying or rewiring through it must not reach the
    // second call, which still fires on time with its own note.
    first.Kill(true);
    first.SetDelay(5.0f).OnComplete(Note("stale"));
    EXPECT_TRUE(second.IsActive());

    Run(1.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
}

TEST_F(TweenManagerTest, HandleOutlivingItsManagerReadsAsEnded)
{
    Tween orphan;
    {
        Engine::TweenManager own;
        orphan = own.DelayedCall(1.0f, Note("never"));
        EXPECT_TRUE(orphan.IsActive());
    }
    Engine::TweenManager next; // may well sit at the same address
    // The handle must tell its own manager from a later one by more than the address, and killing
    // through it must not run the callback.
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenManagerTest, FinishedHandleDoesNotTouchTheTweenThatReusedItsSlot)
{
    Tween done = tweens.DelayedCall(0.1f, Note("done"));
    Run(0.2f);
    Tween reuse = tweens.DelayedCall(0.1f, Note("reuse"));
    // The first call has finished and its handle refers to nothing, so the kill is ignored and the
    // second call still fires.
    done.Kill();
    Run(0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"done", "reuse"}));
    EXPECT_FALSE(reuse.IsActive());
}

TEST_F(TweenManagerTest, RealTimeDelayedCallIgnoresTimeScaleWhileGameTimeTweenStretches)
{
    SetTimeScale(0.1f);
    float value = 0.0f;
    // Value tweens follow game time by default, delayed calls real time. At a scale of 0.1, 1.05 s
    // of real time is 0.105 s of game time, so only the real-time call has fired. After 10.05 s
    // game time is past 1 s and the other two are done.
    FloatTween(value, 1.0f, 1.0f).SetEase(Ease::Linear);
    tweens.DelayedCall(1.0f, Note("real"));
    tweens.DelayedCall(1.0f, Note("game"), TweenClock::Game);

    Run(1.05f);
    EXPECT_EQ(log, (std::vector<std::string>{"real"}));
    EXPECT_NEAR(value, 0.105f, 0.01f);

    Run(9.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "game"}));
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenManagerTest, RealTimeTweenRunsDuringPause)
{
    SetTimeScale(0.0f);
    float paused = 0.0f, real = 0.0f;
    FloatTween(paused, 1.0f, 0.5f);
    // With a scale of 0 the game clock stands still, so only the tween moved to the real clock
    // advances.
    FloatTween(real, 1.0f, 0.5f).SetClock(TweenClock::Real);
    Run(1.0f);
    EXPECT_EQ(paused, 0.0f);
    EXPECT_EQ(real, 1.0f);
}

// One row of the loop table. Each row tweens from 1 to 3, so a pass adds 2: Incremental with three
// loops ends at 1 + 3 * 2 = 7, while Yoyo ends at 1 after an even number of loops and at 3 after
// an odd number.
struct LoopCase
{
    const char* name;
    LoopType type;
    int loops;
    float expectedEnd;
};

class TweenLoopTest : public TweenWorld, public ::testing::WithParamInterface<LoopCase>
{
};

TEST_P(TweenLoopTest, EndsAtTheLoopTypesEndValue)
{
    const LoopCase& c = GetParam();
    float value = 1.0f;
    int completed = 0;
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 3.0f, 0.5f)
        .SetLoops(c.loops, c.type)
        .OnComplete([&] { ++completed; });
    // The extra 0.1 s makes sure the last loop has ended, whatever the frame length adds up to.
    Run(0.5f * static_cast<float>(c.loops) + 0.1f);
    EXPECT_FLOAT_EQ(value, c.expectedEnd);
    EXPECT_EQ(completed, 1);
}

INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopTest,
                         ::testing::Values(LoopCase{"Restart3", LoopType::Restart, 3, 3.0f},
                                           LoopCase{"YoyoEven", LoopType::Yoyo, 2, 1.0f},
                                           LoopCase{"YoyoOdd", LoopType::Yoyo, 3, 3.0f},
                                           LoopCase{"Incremental3", LoopType::Incremental, 3, 7.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenManagerTest, EndlessLoopsKeepGoingAndMirrorOnTheWayBack)
{
    float yoyo = 0.0f, incremental = 0.0f;
    FloatTween(yoyo, 2.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    FloatTween(incremental, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    // At 1.5 s the yoyo is halfway back from 2, and at 2.5 s halfway up again, so it reads 1 both
    // times. The incremental tween carries on from each end and reads 1.5 and then 2.5.
    Run(1.5f);
    EXPECT_NEAR(yoyo, 1.0f, 0.05f);
    EXPECT_NEAR(incremental, 1.5f, 0.05f);
    Run(1.0f);
    EXPECT_NEAR(yoyo, 1.0f, 0.05f);
    EXPECT_NEAR(incremental, 2.5f, 0.05f);
    Run(100.0f);
    EXPECT_EQ(tweens.ActiveCount(), 2u);
}

TEST_F(TweenManagerTest, KillWithCompleteJumpsToEndAndCallsBackKillWithoutDoesNot)
{
    float a = 0.0f, b = 0.0f, c = 1.0f;
    Tween ta = FloatTween(a, 4.0f, 1.0f).OnComplete(Note("a"));
    Tween tb = FloatTween(b, 4.0f, 1.0f).OnComplete(Note("b"));
    Tween tc = FloatTween(c, 4.0f, 1.0f).SetLoops(2, LoopType::Yoyo).OnComplete(Note("yoyo"));
    Step();
    // Completing happens inside the call: the value jumps to the end and the note is logged
    // without another frame. The plain kill leaves its value where the single step put it.
    ta.Kill(true);
    tb.Kill();
    tc.Kill(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "yoyo"}));
    EXPECT_EQ(a, 4.0f);
    EXPECT_LT(b, 1.0f);
    EXPECT_EQ(c, 1.0f); // a yoyo of two loops ends where it began
    Run(1.0f);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenManagerTest, KillByTargetTakesEveryTweenOfThatTargetOnly)
{
    int image = 0, other = 0;
    float v = 0.0f;
    // An opaque target serves only as an identity. Here the address of a local variable groups a
    // value tween and a delayed call, so that one call can find and kill both.
    auto target = Engine::TweenTarget::Opaque(&image);
    tweens
        .To(
            target, nullptr, [&](float x) { v = x; }, 1.0f, 1.0f)
        .OnComplete(Note("fade"));
    tweens.DelayedCall(0.5f, Note("call")).SetTarget(target);
    tweens.DelayedCall(0.5f, Note("other")).SetTarget(Engine::TweenTarget::Opaque(&other));
    EXPECT_TRUE(tweens.IsTweening(target));

    EXPECT_EQ(tweens.Kill(target), 2);
    EXPECT_FALSE(tweens.IsTweening(target));
    Run(1.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"other"}));
}

TEST_F(TweenManagerTest, KillByTargetCompletingSparesTweensItsCallbacksStart)
{
    int button = 0;
    auto target = Engine::TweenTarget::Opaque(&button);
    tweens
        .DelayedCall(1.0f,
                     [&]
                     {
                         // Two, so that one lands in a slot the kill has not passed yet.
                         tweens.DelayedCall(0.5f, Note("follow-up 1")).SetTarget(target);
                         tweens.DelayedCall(0.5f, Note("follow-up 2")).SetTarget(target);
                     })
        .SetTarget(target);
    tweens.DelayedCall(1.0f, nullptr).Kill(); // leaves a free slot behind the first
    // The result counts only the call that existed beforehand. The follow-ups carry the same
    // target but were created during the kill, so they must survive it and fire 0.5 s later.
    EXPECT_EQ(tweens.Kill(target, true), 1);
    Run(0.6f);
    EXPECT_EQ(log, (std::vector<std::string>{"follow-up 1", "follow-up 2"}));
}

TEST_F(TweenManagerTest, TweenCreatedInACallbackStartsOnTheNextUpdate)
{
    float value = 0.0f;
    tweens.DelayedCall(0.0f,
                       [&]
                       {
                           // One frame long, so it would be finished already if the update that
                           // created it also advanced it. The nested call with no delay tests the
                           // same rule for callbacks.
                           FloatTween(value, 1.0f, Frame).SetEase(Ease::Linear);
                           tweens.DelayedCall(0.0f, Note("nested"));
                       });
    Step();
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(log.empty());
    Step();
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"nested"}));
}

TEST_F(TweenManagerTest, TweenKilledEarlierInTheSameUpdateDoesNotComplete)
{
    Tween victim;
    tweens.DelayedCall(
        0.5f, [&] { victim.Kill(); }, TweenClock::Game);
    // Due in the same update as the call above, which was created first and here also runs first.
    // The kill has to take effect at once, although the victim's time is up as well.
    victim = tweens.DelayedCall(0.5f, Note("victim"), TweenClock::Game);
    Run(0.6f);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenManagerTest, TweenKillingItselfInOnUpdateNeitherCompletesNorCrashes)
{
    float value = 0.0f;
    Tween self;
    std::string big(100, 'x'); // too big to store inline: exercises the heap path too
    // The callback kills the tween that holds it while it is still running, and in the very frame
    // that would have completed the tween. Its captures must stay valid until it returns, and
    // OnComplete must not follow.
    self =
        FloatTween(value, 1.0f, Frame).OnUpdate([&self, big] { self.Kill(); }).OnComplete(Note("complete"));
    Step();
    EXPECT_FALSE(self.IsActive());
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenManagerTest, KillAllFromACallbackStopsEverything)
{
    tweens.DelayedCall(0.1f, [&] { tweens.KillAll(); });
    // Due in the same update as the KillAll, so it shows that the rest of that update is cancelled
    // too.
    tweens.DelayedCall(0.1f, Note("later"));
    tweens.DelayedCall(1.0f, Note("much later"));
    Run(2.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, TweenOnADestroyedObjectIsKilledSilently)
{
    Engine::Transform& owner = NewTransform();
    float value = 0.0f;
    // The setter does not touch the transform. Passing the owner as target is what ties the tween
    // to its life, so the value freezes where it was when the owner went.
    tweens
        .To(
            &owner, nullptr, [&](float v) { value = v; }, 1.0f, 1.0f)
        .OnComplete(Note("complete"));
    Run(0.5f);
    float reached = value;
    DestroyNow(owner);
    Run(1.0f);
    EXPECT_EQ(value, reached);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, WidgetFadeAndFillStopWithTheWidget)
{
    Engine::Image& image = CreateWith<Engine::Image>("Marker");
    image.SetFillAmount(0.0f);
    tweens.Fade(image, 0.0f, 0.4f).SetEase(Ease::Linear);
    tweens.Fill(image, 1.0f, 1.0f).SetEase(Ease::Linear);
    // Halfway through the 0.4 s fade the alpha is 0.5, while the fill has done 0.2 s of its 1 s.
    // Both are still running when the widget is destroyed.
    Run(0.2f);
    EXPECT_NEAR(image.GetAlpha(), 0.5f, 0.02f);
    EXPECT_NEAR(image.GetFillAmount(), 0.2f, 0.02f);
    EXPECT_TRUE(tweens.IsTweening(&image));
    DestroyNow(image.GetTransform());
    Run(1.0f); // the setters would write into a destroyed image; ASan would tell
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, AnchorMoveYoyosARectangle)
{
    auto& rect = CreateWith<Engine::RectTransform>("Handle");
    rect.anchoredPosition = {-30, 5};
    tweens.AnchorMove(rect, {30, -5}, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // The checks at 0.25 s and 0.75 s catch x in the middle, once on the way out and once on the
    // way back. The second loop ends at 1 s, where both coordinates must equal the start exactly.
    Run(0.25f);
    EXPECT_NEAR(rect.anchoredPosition.x, 0.0f, 0.5f);
    Run(0.5f);
    EXPECT_NEAR(rect.anchoredPosition.x, 0.0f, 0.5f);
    Run(0.3f);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(-30, 5));
}

TEST_F(TweenManagerTest, BadArgumentsAreReportedAndTheTweenStillBehaves)
{
    float value = 0.0f;
    // Each bad value is reported, and the tween then acts as a single pass with no length and no
    // delay: one step takes it to its end value and completes it.
    FloatTween(value, 1.0f, -2.0f).SetLoops(0).SetDelay(-1.0f).OnComplete(Note("done"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "duration -2"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "0 loops"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "delay -1"));
    Step();
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));

    // Without a setter there is nothing to drive, so the returned handle is inactive from the
    // start.
    EXPECT_FALSE(tweens.To(nullptr, nullptr, 1.0f, 1.0f).IsActive());
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "no setter"));
}

} // namespace
