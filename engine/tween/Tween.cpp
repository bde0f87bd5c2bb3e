/*
 * Lets callers configure and stop a tween through a small handle. A call first finds the manager
 * by id and then resolves the slot by index and generation, so a handle whose tween or manager is
 * gone falls through without effect. Settings are written straight into the manager's slot, and
 * those that would upset a started tween or a sequence's timeline are refused with a warning.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <utility>

namespace Engine
{
TweenManager* Tween::Manager() const
{
    return TweenManager::Find(_managerId);
}

bool Tween::IsActive() const
{
    return Manager() && Manager()->Resolve(*this) != nullptr;
}

Tween& Tween::SetEase(Ease ease)
{
    // Allowed while the tween runs: the next step uses the new curve at the same progress, so the
    // value may jump. A sequence stores the ease but plays its timeline without it.
    if (auto* core = Manager() ? Manager()->Resolve(*this) : nullptr)
        core->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    auto* core = Manager() ? Manager()->Resolve(*this) : nullptr;
    if (!core)
        return *this;
    if (!std::isfinite(seconds) || seconds < 0.0f)
    {
        Log::Warning("Tween SetDelay: delay {} is not a non-negative number; ignored", seconds);
        return *this;
    }
    if (core->flags & TweenManager::Started)
    {
        Log::Warning("Tween SetDelay: the tween has already started; ignored");
        return *this;
    }
    if (core->flags & TweenManager::InSequence)
    {
        Log::Warning("Tween SetDelay: the tween is in a sequence; set the delay before adding it");
        return *this;
    }
    // A delay is stored as negative elapsed time: 0.5 seconds becomes -0.5, and the tween begins
    // once the updates have brought it to zero. This is why it cannot be changed after the start.
    core->elapsed = -seconds;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type)
{
    auto* core = Manager() ? Manager()->Resolve(*this) : nullptr;
    if (!core)
        return *this;
    // The loop count was used to work out the child's length and the sequence's duration when it
    // was added, so changing it now would make them disagree.
    if (core->flags & TweenManager::InSequence)
    {
        Log::Warning("Tween SetLoops: the tween is in a sequence; set its loops before adding it");
        return *this;
    }
    if (loops == 0 || loops < -1)
    {
        Log::Warning("Tween SetLoops: {} loops is not a count (use -1 for endless); playing once", loops);
        loops = 1;
    }
    if (core->kind == TweenManager::Kind::Sequence && type == LoopType::Incremental)
    {
        Log::Warning("Tween SetLoops: sequences loop by restart or yoyo; using restart");
        type = LoopType::Restart;
    }
    core->loops = loops;
    core->loopType = type;
    return *this;
}

Tween& Tween::SetClock(TweenClock clock)
{
    if (auto* core = Manager() ? Manager()->Resolve(*this) : nullptr)
        core->clock = clock;
    return *this;
}

Tween& Tween::SetTarget(TweenTarget target)
{
    auto* core = Manager() ? Manager()->Resolve(*this) : nullptr;
    if (!core)
        return *this;
    TweenManager::Extra& extra = Manager()->ExtraAt(_index);
    // These four kinds do not animate a transform of their own, so the given object can become
    // their target, and its destruction then ends the tween.
    bool animatesObject =
        core->kind != TweenManager::Kind::Callback && core->kind != TweenManager::Kind::Float &&
        core->kind != TweenManager::Kind::Vector && core->kind != TweenManager::Kind::Sequence;
    if (animatesObject)
    {
        // The animated transform stays the one whose death ends the tween.
        extra.alias = target;
        return *this;
    }
    core->target = target.object;
    extra.alias.opaque = target.opaque;
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback)
{
    if (Manager() && Manager()->Resolve(*this))
        Manager()->ExtraAt(_index).onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback)
{
    auto* core = Manager() ? Manager()->Resolve(*this) : nullptr;
    if (!core)
        return *this;
    // The flag mirrors whether a callback is set, which lets the manager's update loop choose its
    // short path without looking at the callback itself.
    if (callback)
        core->flags |= TweenManager::HasOnUpdate;
    else
        core->flags &= static_cast<std::uint16_t>(~TweenManager::HasOnUpdate);
    Manager()->ExtraAt(_index).onUpdate = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete)
{
    auto* core = Manager() ? Manager()->Resolve(*this) : nullptr;
    if (!core)
        return;
    // The sequence links its children by slot index. Freeing one alone would leave the list
    // pointing at a slot that another tween may take over.
    if (core->flags & TweenManager::InSequence)
    {
        Log::Warning("Tween Kill: the tween belongs to a sequence; kill the sequence instead");
        return;
    }
    Manager()->KillTween(_index, complete);
}
} // namespace Engine
