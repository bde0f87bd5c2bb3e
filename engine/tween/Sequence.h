#pragma once

#include "engine/tween/Tween.h"

namespace Engine
{
// A timeline of tweens and callbacks played as one tween: it has its own
// delay, loops (restart or yoyo), clock and callbacks, and killing it kills
// everything in it. Tweens put into a sequence must be fresh (not yet
// updated); from then on the sequence drives them and their own clock is
// ignored. The timeline runs linearly (each child keeps its own ease).
class Sequence : public Tween
{
public:
    Sequence() = default;

    // At the current end of the timeline.
    Sequence& Append(Tween tween);
    // At the same time as the last tween appended, joined or inserted.
    Sequence& Join(Tween tween);
    // At an absolute time of the timeline.
    Sequence& Insert(float atTime, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atTime, TweenCallback callback);

    // Length of one loop of the timeline.
    float Duration() const;

private:
    friend class TweenManager;
    using Tween::Tween;
};
} // namespace Engine
