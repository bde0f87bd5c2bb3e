/*
 * Builds a sequence's timeline by turning the builder calls into start times and handing the
 * tweens to the manager, which links them into the sequence. The timeline's length doubles as the
 * append position, while Join uses the start time of the last insertion instead. A call on a dead
 * handle changes nothing, and building has to be finished before the sequence first plays.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <utility>

namespace Engine
{
namespace
{
// Zero passes. NaN and infinity are refused along with negatives, since they would spoil the child
// ordering and the timeline's length.
bool IsTime(float seconds, const char* what)
{
    if (std::isfinite(seconds) && seconds >= 0.0f)
        return true;
    Log::Warning("Sequence {}: {} is not a non-negative time; ignored", what, seconds);
    return false;
}
} // namespace

float Sequence::Duration() const
{
    const auto* core = Manager() ? Manager()->Resolve(*this) : nullptr;
    return core ? core->duration : 0.0f;
}

Sequence& Sequence::Append(Tween tween)
{
    // The current length is the start time, so after a one-second tween the next one begins at 1.
    // AddToSequence then extends the length.
    auto* core = Manager() ? Manager()->Resolve(*this) : nullptr;
    if (core && Manager()->Resolve(tween))
        Manager()->AddToSequence(_index, tween._index, core->duration, "Append");
    return *this;
}

Sequence& Sequence::Join(Tween tween)
{
    if (Manager() && Manager()->Resolve(*this) && Manager()->Resolve(tween))
        Manager()->AddToSequence(_index, tween._index, Manager()->ExtraAt(_index).lastInsertTime, "Join");
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween)
{
    if (!IsTime(atTime, "Insert"))
        return *this;
    if (Manager() && Manager()->Resolve(*this) && Manager()->Resolve(tween))
        Manager()->AddToSequence(_index, tween._index, atTime, "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    auto* core = Manager() ? Manager()->Resolve(*this) : nullptr;
    if (!core || !IsTime(seconds, "AppendInterval"))
        return *this;
    if (core->flags & TweenManager::Started)
    {
        Log::Warning("Sequence AppendInterval: the sequence has already started; ignored");
        return *this;
    }
    // Only the length grows; no child is added and the last insert time stays. After Append of one
    // second and an interval of 0.5, another Append starts at 1.5, but a Join would start at 0.
    core->duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback)
{
    auto* core = Manager() ? Manager()->Resolve(*this) : nullptr;
    if (!core)
        return *this;
    return InsertCallback(core->duration, std::move(callback));
}

Sequence& Sequence::InsertCallback(float atTime, TweenCallback callback)
{
    if (!IsTime(atTime, "InsertCallback") || !Manager() || !Manager()->Resolve(*this))
        return *this;
    if (Manager()->CoreAt(_index).flags & TweenManager::Started)
    {
        Log::Warning("Sequence InsertCallback: the sequence has already started; ignored");
        return *this;
    }
    // The callback becomes a zero-length child whose completion is the call. The clock given here
    // has no effect, because the sequence drives its children.
    Tween call = Manager()->DelayedCall(0.0f, std::move(callback), TweenClock::Game);
    // A call left outside the sequence would fire by itself on the next update, so it is killed
    // when it cannot be added.
    if (!Manager()->AddToSequence(_index, call._index, atTime, "InsertCallback"))
        call.Kill();
    return *this;
}
} // namespace Engine
