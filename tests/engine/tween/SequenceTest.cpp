/*
 * Builds timelines out of tweens, intervals and callbacks, runs them for a set time and checks the
 * order of the logged notes and the values reached. A sequence takes over the tweens added to it,
 * so looping, killing and completing are done through the sequence, not through its children. The
 * tests also cover a child whose target dies and tweens that may not be added.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenWorld.h"

#include <gtest/gtest.h>

namespace
{
using Engine::Ease;
using Engine::LoopType;
using Engine::Sequence;
using Engine::Tween;

class SequenceTest : public TweenWorld
{
protected:
    // A tween that changes nothing: it only takes up time on the timeline and logs its name when
    // it ends.
    Tween Delay(float seconds, const char* name)
    {
        return tweens
            .To(
                nullptr, [](float) {}, 0.0f, seconds)
            .OnComplete(Note(name));
    }
};

TEST_F(SequenceTest, CallbacksRunInTimelineOrder)
{
    Sequence s = tweens.CreateSequence();
    s.AppendCallback(Note("begin"));
    s.Append(Delay(0.5f, "a ends at 0.5"));
    // Join starts together with the tween appended before it, at 0, while Insert takes an absolute
    // time, so 0.1 + 0.3 ends at 0.4. Neither moves the end of the timeline here. The interval
    // takes it from 0.5 to 0.75, and the last Append from there to 1.
    s.Join(Delay(0.2f, "joined ends at 0.2"));
    s.AppendInterval(0.25f);
    s.AppendCallback(Note("callback at 0.75"));
    s.Insert(0.1f, Delay(0.3f, "inserted ends at 0.4"));
    s.Append(Delay(0.25f, "last ends at 1"));
    s.OnComplete(Note("sequence"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);

    Run(1.1f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"begin", "joined ends at 0.2", "inserted ends at 0.4",
                                        "a ends at 0.5", "callback at 0.75", "last ends at 1", "sequence"}));
}

TEST_F(SequenceTest, ChainedMovesStartFromWherePreviousOneEnded)
{
    Engine::Transform& t = NewTransform();
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.LocalMove(t, {2, 0, 0}, 0.5f).SetEase(Ease::Linear));
    s.Append(tweens.LocalMove(t, {2, 4, 0}, 0.5f).SetEase(Ease::Linear));
    // The second move reads its start when its turn comes. Halfway through it x is therefore
    // already 2; a start read at creation would give x = 1 here.
    Run(0.75f);
    ExpectVec3Near(t.GetLocalPosition(), {2, 2, 0}, 0.1f);
    Run(0.3f);
    ExpectVec3Near(t.GetLocalPosition(), {2, 4, 0});
}

TEST_F(SequenceTest, RestartLoopsRewindAndRepeatCallbacks)
{
    Engine::Transform& t = NewTransform();
    Sequence s = tweens.CreateSequence();
    s.AppendCallback(Note("start"));
    s.Append(tweens.LocalMove(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear));
    s.Append(tweens.LocalMove(t, {1, 1, 0}, 0.5f).SetEase(Ease::Linear));
    s.SetLoops(3).OnComplete(Note("done"));
    // One pass lasts 1 s, so 1.25 s is halfway through the first move of the second pass. That y
    // is 0 again shows that the rewind undid the second move as well.
    Run(1.25f);
    ExpectVec3Near(t.GetLocalPosition(), {0.5f, 0, 0}, 0.05f);
    Run(2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "start", "start", "done"}));
    ExpectVec3Near(t.GetLocalPosition(), {1, 1, 0});
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackToTheStart)
{
    float value = 0.0f;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.2f).SetEase(Ease::Linear));
    s.Append(tweens.To([&] { return value; }, [&](float v) { value = v; }, 0.5f, 0.2f).SetEase(Ease::Linear));
    s.SetLoops(2, LoopType::Yoyo);
    // The timeline is 0.4 s long and takes 0.8 s there and back. After 0.5 s it has turned round
    // and stands at 0.8 - 0.5 = 0.3 s again, the point checked first.
    Run(0.3f);
    EXPECT_NEAR(value, 0.75f, 0.02f); // halfway through the second tween
    Run(0.2f);
    EXPECT_NEAR(value, 0.75f, 0.02f); // on the way back, at the same point of the timeline
    Run(0.35f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsChildren)
{
    Engine::Transform& t = NewTransform();
    Tween child = tweens.LocalMove(t, {1, 0, 0}, 1.0f).OnComplete(Note("child"));
    Sequence s = tweens.CreateSequence();
    s.Append(child).AppendCallback(Note("callback"));
    // The sequence, the move and the callback each count as an active tween.
    EXPECT_EQ(tweens.ActiveCount(), 3u);
    Run(0.5f);
    // A child cannot be killed on its own: the call only logs a warning, and the child ends when
    // its sequence does.
    child.Kill();
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "belongs to a sequence"));
    EXPECT_TRUE(child.IsActive());
    s.Kill();
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    Run(1.0f);
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, KillCompletingFinishesTheTimeline)
{
    float value = 0.0f;
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.To(
        nullptr, [&](float v) { value = v; }, 3.0f, 1.0f));
    s.AppendCallback(Note("callback"));
    s.OnComplete(Note("sequence"));
    Step();
    // One frame in, completing has to jump the child to its end value, run the callback that was
    // still ahead and then report the sequence as complete, in that order.
    s.Kill(true);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"callback", "sequence"}));
}

TEST_F(SequenceTest, ChildWhoseTargetDiesIsSkippedAndTheRestPlays)
{
    Engine::Transform& doomed = NewTransform();
    Engine::Transform& kept = NewTransform();
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.LocalMove(doomed, {1, 0, 0}, 0.5f).OnComplete(Note("doomed")));
    s.Join(tweens.LocalMove(kept, {1, 0, 0}, 0.5f));
    s.AppendCallback(Note("after"));
    Run(0.1f);
    // The dead child is dropped without its OnComplete, but its sibling and the callback at 0.5 s
    // keep their places on the timeline.
    DestroyNow(doomed);
    Run(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
    ExpectVec3Near(kept.GetLocalPosition(), {1, 0, 0});
}

TEST_F(SequenceTest, RefusesTweensThatAlreadyRunOrBelongElsewhere)
{
    Tween running = tweens.DelayedCall(1.0f, nullptr);
    // One update is enough to make the tween count as running, after which no sequence accepts it.
    Step();
    Sequence first = tweens.CreateSequence();
    first.Append(running);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "already running"));
    EXPECT_FLOAT_EQ(first.Duration(), 0.0f);

    Tween fresh = tweens.DelayedCall(1.0f, nullptr);
    Sequence second = tweens.CreateSequence();
    first.Append(fresh);
    // The first sequence already owns the tween, so this call leaves the second one empty.
    second.Append(fresh);
    EXPECT_FLOAT_EQ(first.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(second.Duration(), 0.0f);
}
} // namespace
