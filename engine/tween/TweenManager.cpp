/*
 * Runs tweens in a pool of slots that are addressed by index and guarded by a generation number.
 * Creating a tween stores its end value; the start value is read when its delay has passed, and
 * from then on each step turns elapsed time into progress, eases it and writes the result to the
 * target. Sequences are tweens whose step sweeps a time-ordered list of children. Setters, getters
 * and callbacks may kill or create tweens, so the code compares generation and state again after
 * running them before it touches the slot further.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine
{
namespace
{
constexpr float RadiansToDegrees = 57.29577951308232f;

// The shortest signed difference between two angles, in (-180, 180].
float ShortestAngle(float delta)
{
    // fmod keeps the sign and leaves less than one turn, so a single correction is enough: 350
    // becomes -10, -270 becomes 90 and -180 becomes 180.
    delta = std::fmod(delta, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    else if (delta <= -180.0f)
        delta += 360.0f;
    return delta;
}

float SanitizedDuration(float duration, const char* what)
{
    // A bad duration becomes 0 instead of cancelling the tween, so the end value and OnComplete
    // still arrive. A NaN kept here would make every comparison with elapsed time false, and the
    // tween would not finish.
    if (std::isfinite(duration) && duration >= 0.0f)
        return duration;
    Log::Warning("Tween {}: duration {} is not a non-negative number; using 0", what, duration);
    return 0.0f;
}

// Offset of a punch at eased progress f: a zig-zag through `vibrato` points
// per second whose swings shrink linearly to zero, so it ends at the start.
glm::vec3 PunchOffset(glm::vec3 punch, float duration, float vibrato, float elasticity, float f)
{
    // At least two segments are needed for one waypoint away from the start. With vibrato 10 over
    // 0.5 seconds there are 5 segments, and the waypoints 1 to 4 have strengths 1, 0.8, 0.6 and
    // 0.4 on alternating sides.
    int segments = std::max(2, static_cast<int>(vibrato * duration));
    float position = std::clamp(f, 0.0f, 1.0f) * static_cast<float>(segments);
    // At f = 1 the position equals the segment count; the cap makes that the end of the last
    // segment, which is the zero waypoint.
    int segment = std::min(static_cast<int>(position), segments - 1);
    float fraction = position - static_cast<float>(segment);
    auto waypoint = [&](int i) -> glm::vec3
    {
        // Waypoint 0 is the start; the last one is back at the start.
        if (i <= 0 || i >= segments)
            return glm::vec3(0.0f);
        float strength = static_cast<float>(segments - i + 1) / static_cast<float>(segments);
        return (i % 2 == 1) ? punch * strength : -punch * strength * elasticity;
    };
    return waypoint(segment) + (waypoint(segment + 1) - waypoint(segment)) * fraction;
}
} // namespace

namespace
{
struct ManagerEntry
{
    std::uint32_t id;
    TweenManager* manager;
};

// Engines are few and long-lived; a handle looks its manager up here.
std::vector<ManagerEntry>& Managers()
{
    // Built on first use, so a manager or handle in another file's static can reach it regardless
    // of initialization order.
    static std::vector<ManagerEntry> managers;
    return managers;
}
// Starts at 1 because 0 is the id of a default-made handle. Counting up instead of using addresses
// keeps an old handle from matching a new manager placed at the same address.
std::uint32_t g_nextManagerId = 1;
} // namespace

TweenManager::TweenManager() : _id(g_nextManagerId++)
{
    Managers().push_back({_id, this});
}

TweenManager::~TweenManager()
{
    auto& managers = Managers();
    // From here on, handles of this manager find nothing and their calls do nothing.
    std::erase_if(managers, [this](const ManagerEntry& entry) { return entry.manager == this; });
}

TweenManager* TweenManager::Find(std::uint32_t id)
{
    if (id == 0)
        return nullptr;
    for (const ManagerEntry& entry : Managers())
        if (entry.id == id)
            return entry.manager;
    return nullptr;
}

void TweenManager::Grow()
{
    // Chunks are separate heap blocks, so growing the vector moves pointers and not slots.
    // References to a slot's data therefore stay valid while a callback creates more tweens.
    auto chunk = std::make_unique<Chunk>();
    std::uint32_t base = static_cast<std::uint32_t>(_chunks.size()) * ChunkSize;
    _chunks.push_back(std::move(chunk));
    // Room for every slot, so freeing never allocates.
    _freeSlots.reserve(_chunks.size() * ChunkSize);
    // Reversed so the lowest index is handed out first and iteration stays dense.
    for (std::uint32_t i = ChunkSize; i-- > 0;)
        _freeSlots.push_back(base + i);
}

void TweenManager::Reserve(std::size_t tweens)
{
    // Capacity is added in whole chunks, so the result is rounded up.
    while (static_cast<std::size_t>(_chunks.size()) * ChunkSize < tweens)
        Grow();
    _freeSlots.reserve(_chunks.size() * ChunkSize);
}

std::uint32_t TweenManager::Allocate(Kind kind, float duration)
{
    if (_freeSlots.empty())
        Grow();
    std::uint32_t index = _freeSlots.back();
    _freeSlots.pop_back();
    // One past the highest index handed out so far. The loops over all tweens stop here, and Free
    // leaves it alone, so they must skip free slots.
    _slotCount = std::max(_slotCount, index + 1);
    Core& core = CoreAt(index);
    // The generation has to survive the reset below; otherwise handles to the slot's previous
    // tween could match the new one.
    std::uint32_t generation = core.generation;
    core = Core{};
    core.generation = generation;
    core.kind = kind;
    core.duration = duration;
    core.state = State::Active;
    // Update and Kill raise the epoch before they scan, and skip tweens stamped with that value or
    // a later one.
    core.createdAt = _epoch;
    Extra& extra = ExtraAt(index);
    // Only these fields are reset. Free has emptied the callables, but the parameters, the point
    // and the timeline position keep old values until the creating function sets them, so a new
    // field must be handled in one of the two places.
    extra.alias = TweenTarget{};
    extra.rotateMode = RotateMode::Fast;
    extra.parent = extra.firstChild = extra.lastChild = extra.nextSibling = extra.previousSibling = NoSlot;
    extra.childDelay = extra.lastInsertTime = 0.0f;
    ++_activeCount;
    return index;
}

void TweenManager::Free(std::uint32_t index)
{
    Core& core = CoreAt(index);
    // A second free must do nothing, or the index would enter the free list twice and be given to
    // two tweens.
    if (core.state == State::Free)
        return;
    // State and generation change before the callables are destroyed, so a destructor in their
    // captures that uses this handle already finds it dead. The index is returned to the free list
    // after that, so such a destructor cannot be given this slot half-cleared.
    core.state = State::Free;
    // Wrapping around skips 0, the generation of a default-made handle.
    core.generation = core.generation + 1 == 0 ? 1 : core.generation + 1;
    --_activeCount;
    Extra& extra = ExtraAt(index);
    std::uint32_t child = extra.firstChild;
    // Captured state goes now, not when the slot is next used.
    SetterAt(index).Reset();
    extra.getter.Reset();
    extra.vectorGetter.Reset();
    extra.vectorSetter.Reset();
    extra.onUpdate.Reset();
    extra.onComplete.Reset();
    extra.firstChild = extra.lastChild = NoSlot;
    _freeSlots.push_back(index);
    // A sequence takes its children with it.
    while (child != NoSlot)
    {
        // The link is read before the child is freed, since its slot may be reused from then on.
        // Sequences cannot be nested, so this recursion goes one level deep.
        std::uint32_t next = ExtraAt(child).nextSibling;
        ExtraAt(child).parent = NoSlot;
        Free(child);
        child = next;
    }
}

Tween TweenManager::HandleOf(std::uint32_t index)
{
    return Tween(_id, index, CoreAt(index).generation);
}

// The index is checked against the existing chunks before the slot is read. The returned pointer
// refers to the caller's tween only until that tween is freed; afterwards the same memory may hold
// another one.
TweenManager::Core* TweenManager::Resolve(const Tween& tween)
{
    if (tween._managerId != _id || (tween._index >> ChunkBits) >= _chunks.size())
        return nullptr;
    Core& core = CoreAt(tween._index);
    return core.state == State::Active && core.generation == tween._generation ? &core : nullptr;
}

const TweenManager::Core* TweenManager::Resolve(const Tween& tween) const
{
    return const_cast<TweenManager*>(this)->Resolve(tween);
}

// Creation ---------------------------------------------------------------

Tween TweenManager::CreateTransformTween(Kind kind, Transform& transform, glm::vec3 endValue, float duration,
                                         std::uint16_t axes, const char* what)
{
    std::uint32_t index = Allocate(kind, SanitizedDuration(duration, what));
    Core& core = CoreAt(index);
    // The target is kept as an id and looked up again on each step, so a destroyed transform is
    // noticed instead of being written to.
    core.target = transform.Id();
    // Holds the end value for now; Begin turns it into the distance from the start. The punch
    // kinds keep it as the punch strength.
    core.change = endValue;
    core.flags = axes;
    return HandleOf(index);
}

Tween TweenManager::CreateAxisMove(Kind kind, Transform& transform, int axis, float endValue, float duration)
{
    // The two other components stay 0 but are not used: the axis flag tells Begin and ApplyValue
    // to leave those axes alone. This lets an X and a Y move run on one transform together.
    glm::vec3 end(0.0f);
    end[axis] = endValue;
    return CreateTransformTween(kind, transform, end, duration, static_cast<std::uint16_t>(AxisX << axis),
                                "axis move");
}

Tween TweenManager::Move(Transform& transform, glm::vec3 endValue, float duration)
{
    return CreateTransformTween(Kind::Position, transform, endValue, duration, AllAxes, "Move");
}
Tween TweenManager::LocalMove(Transform& transform, glm::vec3 endValue, float duration)
{
    return CreateTransformTween(Kind::LocalPosition, transform, endValue, duration, AllAxes, "LocalMove");
}
Tween TweenManager::MoveX(Transform& t, float v, float d)
{
    return CreateAxisMove(Kind::Position, t, 0, v, d);
}
Tween TweenManager::MoveY(Transform& t, float v, float d)
{
    return CreateAxisMove(Kind::Position, t, 1, v, d);
}
Tween TweenManager::MoveZ(Transform& t, float v, float d)
{
    return CreateAxisMove(Kind::Position, t, 2, v, d);
}
Tween TweenManager::LocalMoveX(Transform& t, float v, float d)
{
    return CreateAxisMove(Kind::LocalPosition, t, 0, v, d);
}
Tween TweenManager::LocalMoveY(Transform& t, float v, float d)
{
    return CreateAxisMove(Kind::LocalPosition, t, 1, v, d);
}
Tween TweenManager::LocalMoveZ(Transform& t, float v, float d)
{
    return CreateAxisMove(Kind::LocalPosition, t, 2, v, d);
}

Tween TweenManager::Rotate(Transform& transform, glm::vec3 endValue, float duration, RotateMode mode)
{
    Tween tween = CreateTransformTween(Kind::Rotation, transform, endValue, duration, 0, "Rotate");
    // Can be set after creation because the mode is first read in Begin, which runs in a later
    // step.
    ExtraAt(tween._index).rotateMode = mode;
    return tween;
}

Tween TweenManager::LocalRotate(Transform& transform, glm::vec3 endValue, float duration, RotateMode mode)
{
    Tween tween = CreateTransformTween(Kind::LocalRotation, transform, endValue, duration, 0, "LocalRotate");
    ExtraAt(tween._index).rotateMode = mode;
    return tween;
}

Tween TweenManager::Scale(Transform& transform, glm::vec3 endValue, float duration)
{
    return CreateTransformTween(Kind::LocalScale, transform, endValue, duration, 0, "Scale");
}
Tween TweenManager::Scale(Transform& transform, float endValue, float duration)
{
    return Scale(transform, glm::vec3(endValue), duration);
}

Tween TweenManager::PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato,
                               float elasticity)
{
    Tween tween = CreateTransformTween(Kind::PunchScale, transform, punch, duration, 0, "PunchScale");
    Extra& extra = ExtraAt(tween._index);
    // param0 is the number of swings per second and param1 the share of strength given to backward
    // swings, so an elasticity of 0 swings to one side only.
    extra.param0 = static_cast<float>(std::max(vibrato, 0));
    extra.param1 = std::clamp(elasticity, 0.0f, 1.0f);
    return tween;
}

Tween TweenManager::PunchRotation(Transform& transform, glm::vec3 punch, float duration, int vibrato,
                                  float elasticity)
{
    Tween tween = CreateTransformTween(Kind::PunchRotation, transform, punch, duration, 0, "PunchRotation");
    Extra& extra = ExtraAt(tween._index);
    extra.param0 = static_cast<float>(std::max(vibrato, 0));
    extra.param1 = std::clamp(elasticity, 0.0f, 1.0f);
    return tween;
}

Tween TweenManager::LookAtY(Transform& transform, glm::vec3 worldPoint, float duration)
{
    Tween tween = CreateTransformTween(Kind::LookAtY, transform, glm::vec3(0.0f), duration, 0, "LookAtY");
    // The angle is worked out in Begin, from where the transform stands then; moving it later does
    // not turn it towards the point again.
    ExtraAt(tween._index).point = worldPoint;
    return tween;
}

Tween TweenManager::LocalJump(Transform& transform, glm::vec3 endValue, float jumpPower, int jumpCount,
                              float duration)
{
    if (jumpCount < 1)
    {
        Log::Warning("Tween LocalJump: jump count {} is below 1; using 1", jumpCount);
        jumpCount = 1;
    }
    Tween tween = CreateTransformTween(Kind::LocalJump, transform, endValue, duration, 0, "LocalJump");
    Extra& extra = ExtraAt(tween._index);
    // param0 is the height of a hop and param1 the number of hops. With no hops the arc would
    // vanish, hence the minimum of 1.
    extra.param0 = jumpPower;
    extra.param1 = static_cast<float>(jumpCount);
    return tween;
}

Tween TweenManager::To(FloatGetter getter, FloatSetter setter, float endValue, float duration)
{
    // Without a target nothing ends the tween early when an object dies, so whatever the getter
    // and setter capture must outlive it, or the caller must kill it.
    return CreateFloat(TweenTarget{}, getter, setter, endValue, duration);
}

Tween TweenManager::To(TweenTarget target, FloatGetter getter, FloatSetter setter, float endValue,
                       float duration)
{
    return CreateFloat(target, getter, setter, endValue, duration);
}

Tween TweenManager::CreateFloat(TweenTarget target, FloatGetter& getter, FloatSetter& setter, float endValue,
                                float duration)
{
    // The returned default handle resolves to no manager, so chained setters on it do nothing.
    if (!setter)
    {
        Log::Warning("Tween To: no setter given; nothing to animate");
        return Tween();
    }
    std::uint32_t index = Allocate(Kind::Float, SanitizedDuration(duration, "To"));
    Core& core = CoreAt(index);
    core.target = target.object;
    core.change.x = endValue;
    Extra& extra = ExtraAt(index);
    // The getter may be empty; Begin then keeps the start value from the slot's reset.
    extra.getter = std::move(getter);
    SetterAt(index) = std::move(setter);
    // The opaque pointer is compared when killing or searching by target but is not followed, so
    // it does not tie the tween to any lifetime.
    extra.alias.opaque = target.opaque;
    return HandleOf(index);
}

Tween TweenManager::ToVector(TweenTarget target, VectorGetter getter, VectorSetter setter, glm::vec3 endValue,
                             float duration)
{
    if (!setter)
    {
        Log::Warning("Tween ToVector: no setter given; nothing to animate");
        return Tween();
    }
    std::uint32_t index = Allocate(Kind::Vector, SanitizedDuration(duration, "ToVector"));
    Core& core = CoreAt(index);
    core.target = target.object;
    core.change = endValue;
    Extra& extra = ExtraAt(index);
    extra.vectorGetter = std::move(getter);
    extra.vectorSetter = std::move(setter);
    extra.alias.opaque = target.opaque;
    return HandleOf(index);
}

// The widget is the target, so the setter never runs after it is destroyed.
Tween TweenManager::Fade(Graphic& graphic, float endAlpha, float duration)
{
    Graphic* g = &graphic;
    return To(
        g, [g] { return g->GetAlpha(); }, [g](float alpha) { g->SetAlpha(alpha); }, endAlpha, duration);
}

Tween TweenManager::Fade(AlphaGroup& group, float endAlpha, float duration)
{
    AlphaGroup* g = &group;
    return To(
        g, [g] { return g->alpha; }, [g](float alpha) { g->alpha = alpha; }, endAlpha, duration);
}

Tween TweenManager::Fill(Image& image, float endAmount, float duration)
{
    Image* i = &image;
    return To(
        i, [i] { return i->GetFillAmount(); }, [i](float amount) { i->SetFillAmount(amount); }, endAmount,
        duration);
}

Tween TweenManager::AnchorMove(RectTransform& rect, glm::vec2 endValue, float duration)
{
    // The 2D position travels as a vector with z = 0, which the setter drops again.
    RectTransform* r = &rect;
    return ToVector(
        r, [r] { return glm::vec3(r->anchoredPosition, 0.0f); },
        [r](glm::vec3 value) { r->anchoredPosition = glm::vec2(value); }, glm::vec3(endValue, 0.0f),
        duration);
}

Tween TweenManager::DelayedCall(float seconds, TweenCallback callback, TweenClock clock)
{
    // The waiting time is the duration and the callback is stored as OnComplete. Killing it with
    // complete therefore runs the callback at once, and calling OnComplete on the handle replaces
    // it.
    std::uint32_t index = Allocate(Kind::Callback, SanitizedDuration(seconds, "DelayedCall"));
    Core& core = CoreAt(index);
    core.clock = clock;
    core.ease = Ease::Linear;
    ExtraAt(index).onComplete = std::move(callback);
    return HandleOf(index);
}

Sequence TweenManager::CreateSequence()
{
    std::uint32_t index = Allocate(Kind::Sequence, 0.0f);
    CoreAt(index).ease = Ease::Linear;
    // A position before 0 makes the first sweep include children at time 0. Starting from 0 would
    // skip a zero-length callback there, because a sweep takes only children that end after its
    // starting point.
    ExtraAt(index).timelinePosition = -1.0f;
    return Sequence(_id, index, CoreAt(index).generation);
}

// Killing ----------------------------------------------------------------

void TweenManager::KillAll()
{
    // Children are skipped because freeing their sequence frees them too. No OnComplete runs.
    for (std::uint32_t i = 0; i < _slotCount; ++i)
        if (CoreAt(i).state == State::Active && ExtraAt(i).parent == NoSlot)
            Free(i);
}

void TweenManager::KillTween(std::uint32_t index, bool complete)
{
    Core& core = CoreAt(index);
    if (!complete)
    {
        Free(index);
        return;
    }
    Object* target = nullptr;
    // With the target gone there is nothing to bring to its end, so the tween is dropped without
    // its callback.
    if (!core.target.IsNull() && !(target = Object::Resolve(core.target)))
    {
        Free(index);
        return;
    }
    std::uint32_t generation = core.generation;
    // A tween still waiting out its delay must begin first, since its stored end value has to
    // become a distance before a final value can be computed.
    if (!(core.flags & Started) && !Begin(index, target))
        return;
    if (core.kind == Kind::Sequence)
    {
        // An odd last loop of a yoyo runs backwards, so two loops end at time 0 and three at the
        // full length. Loops in between are not replayed.
        int lastLoop = core.loops >= 0 ? core.loops - 1 : core.completedLoops;
        bool endsBackwards = core.loopType == LoopType::Yoyo && (lastLoop & 1);
        if (!Sweep(index, endsBackwards ? 0.0f : core.duration))
            return;
    }
    else
        ApplyFinal(index, target);
    // The sweep or the setter ran outside code that may have ended this tween and let another take
    // the slot, which must not be completed in its place.
    if (core.generation == generation && core.state == State::Active)
        Complete(index);
}

int TweenManager::Kill(TweenTarget target, bool complete)
{
    if (target.IsEmpty())
        return 0;
    auto matches = [&](std::uint32_t i)
    {
        const Core& core = CoreAt(i);
        const TweenTarget& alias = ExtraAt(i).alias;
        // Null ids are left out of the comparison, as is a null opaque pointer below; otherwise
        // tweens without a target would match one another.
        if (!target.object.IsNull() && (core.target == target.object || alias.object == target.object))
            return true;
        return target.opaque != nullptr && alias.opaque == target.opaque;
    };
    int killed = 0;
    const std::uint32_t begun = ++_epoch;
    for (std::uint32_t i = 0; i < _slotCount; ++i)
    {
        Core& core = CoreAt(i);
        // Tweens that completing ones start on the same target are new: they stay.
        if (core.state != State::Active || core.createdAt >= begun || !matches(i))
            continue;
        if (core.flags & InSequence)
        {
            // A sequence's child is muted and not freed, because the sequence still links to it.
            // The timeline keeps its length, the child's own callbacks stop as well, and it is not
            // counted in the result.
            core.flags |= Silenced;
            continue;
        }
        KillTween(i, complete);
        ++killed;
    }
    return killed;
}

bool TweenManager::IsTweening(TweenTarget target) const
{
    if (target.IsEmpty())
        return false;
    for (std::uint32_t i = 0; i < _slotCount; ++i)
    {
        const Core& core = CoreAt(i);
        // Children do not count, even while their sequence moves the target; the sequence is found
        // only by a target of its own.
        if (core.state != State::Active || (core.flags & InSequence))
            continue;
        const TweenTarget& alias = _chunks[i >> ChunkBits]->extra[i & (ChunkSize - 1)].alias;
        if (!target.object.IsNull() && (core.target == target.object || alias.object == target.object))
            return true;
        if (target.opaque != nullptr && alias.opaque == target.opaque)
            return true;
    }
    return false;
}

// Updating ---------------------------------------------------------------

void TweenManager::Update(float deltaTime, float unscaledDeltaTime)
{
    // For example, a tween created at epoch 7 is stepped when this raises it to 8, while one
    // created by a callback during this pass is stamped 8 and waits.
    const std::uint32_t begun = ++_epoch;
    // _slotCount may grow while callbacks create tweens; those wait for the next update anyway.
    for (std::uint32_t base = 0; base < _slotCount; base += ChunkSize)
    {
        Chunk& chunk = *_chunks[base >> ChunkBits];
        std::uint32_t end = std::min(ChunkSize, _slotCount - base);
        for (std::uint32_t j = 0; j < end; ++j)
        {
            Core& core = chunk.core[j];
            if (core.state != State::Active || (core.flags & InSequence) || core.createdAt >= begun)
                continue;
            float delta = core.clock == TweenClock::Real ? unscaledDeltaTime : deltaTime;
            // The common case inline: a running float tween in the middle of a loop.
            if (core.kind == Kind::Float && (core.flags & (Started | HasOnUpdate)) == Started &&
                core.elapsed + delta < core.duration &&
                (core.target.IsNull() || Object::Resolve(core.target)))
            {
                // The tween has not reached its end here, and a started tween's elapsed time is
                // not negative, so the duration divided by is above zero.
                core.elapsed += delta;
                float p = core.elapsed / core.duration;
                // Odd loops of a yoyo run backwards: progress 0.25 becomes 0.75.
                if (core.loopType == LoopType::Yoyo && (core.completedLoops & 1))
                    p = 1.0f - p;
                chunk.setter[j](core.start.x + core.change.x * EvaluateEase(core.ease, p));
                continue;
            }
            Step(base + j, delta);
        }
    }
}

void TweenManager::Step(std::uint32_t index, float delta)
{
    Core& core = CoreAt(index);
    Object* target = nullptr;
    // A destroyed target ends the tween silently, without OnComplete.
    if (!core.target.IsNull() && !(target = Object::Resolve(core.target)))
    {
        Free(index);
        return;
    }
    // Elapsed time starts at minus the delay, and what is left after crossing zero counts as play
    // time: -0.01 plus a frame of 0.016 starts the tween at 0.006.
    core.elapsed += delta;
    if (!(core.flags & Started))
    {
        if (core.elapsed < 0.0f || !Begin(index, target))
            return;
    }
    if (core.kind == Kind::Sequence)
    {
        StepSequence(index);
        return;
    }

    bool finished = false;
    if (core.elapsed >= core.duration)
    {
        // Several loops may end in one long frame; a zero-length tween runs
        // all its loops at once (an endless one, one loop per update).
        std::int64_t ended = 1;
        // With a duration of 1 and 2.5 seconds elapsed, two loops have ended and 0.5 is carried
        // into the third.
        if (core.duration > 0.0f)
            ended = static_cast<std::int64_t>(core.elapsed / core.duration);
        else if (core.loops >= 0)
            ended = core.loops - core.completedLoops;
        // The loop counter is left as it was when the tween finishes, because ApplyFinal works out
        // from it how many loops remain.
        if (core.loops >= 0 && core.completedLoops + ended >= core.loops)
            finished = true;
        else
        {
            core.elapsed -= static_cast<float>(ended) * core.duration;
            // Rounding in the subtraction can leave a tiny negative number, which would otherwise
            // look like a delay.
            core.elapsed = std::max(core.elapsed, 0.0f);
            // The next loop starts where the last one ended: start 0 and change 5 give a start of
            // 10 after two loops. Punches are left out because their change is a strength and they
            // return to their start.
            if (core.loopType == LoopType::Incremental && core.kind != Kind::PunchScale &&
                core.kind != Kind::PunchRotation)
                core.start += core.change * static_cast<float>(ended);
            // Endless loops only need the parity (for yoyo), which keeps the counter bounded.
            std::int64_t total = core.completedLoops + ended;
            core.completedLoops = static_cast<std::int32_t>(core.loops < 0 ? (total & 1) : total);
        }
    }
    std::uint32_t generation = core.generation;
    if (finished)
        ApplyFinal(index, target);
    else
        ApplyAt(index, target, 0, core.duration > 0.0f ? core.elapsed / core.duration : 1.0f);
    if (core.generation != generation || core.state != State::Active)
        return; // a setter killed it
    // Runs after the value is written and before OnComplete, so the final step reports an update
    // too.
    if ((core.flags & HasOnUpdate) && !RunOnUpdate(index))
        return;
    if (finished)
        Complete(index);
}

bool TweenManager::RunOnUpdate(std::uint32_t index)
{
    Core& core = CoreAt(index);
    std::uint32_t generation = core.generation;
    // Moved out while it runs: the callback may kill its own tween, which
    // would otherwise destroy the callable under its feet.
    TweenCallback callback = std::move(ExtraAt(index).onUpdate);
    callback();
    if (core.generation != generation || core.state != State::Active)
        return false;
    // An empty slot means the callback did not install a replacement, so the running one goes
    // back; a new one set during the call is kept.
    if (!ExtraAt(index).onUpdate)
        ExtraAt(index).onUpdate = std::move(callback);
    return true;
}

void TweenManager::Complete(std::uint32_t index)
{
    // The callback is taken out and the slot freed before it runs. It then sees its own tween as
    // inactive and may start a new one, even in the same slot. A sequence's children are gone by
    // then as well.
    TweenCallback callback = std::move(ExtraAt(index).onComplete);
    Free(index);
    if (callback)
        callback();
}

// Reads the start value at the moment the tween starts to play, not when it was created, so a
// delayed tween sets off from wherever its target is by then. It also turns the stored end value
// into a distance, which must happen once per tween. False means the tween no longer exists.
bool TweenManager::Begin(std::uint32_t index, Object* target)
{
    Core& core = CoreAt(index);
    Extra& extra = ExtraAt(index);
    core.flags |= Started;
    switch (core.kind)
    {
    case Kind::Callback:
    case Kind::Sequence:
        return true;
    case Kind::Float:
        if (extra.getter)
        {
            std::uint32_t generation = core.generation;
            float value = extra.getter();
            // The getter is outside code; if the tween ended during the call, the slot may already
            // belong to another and must not be written.
            if (core.generation != generation || core.state != State::Active)
                return false;
            core.start.x = value;
        }
        // An end of 1 with a start of 0.25 leaves a change of 0.75.
        core.change.x -= core.start.x;
        return true;
    case Kind::Vector:
        if (extra.vectorGetter)
        {
            std::uint32_t generation = core.generation;
            glm::vec3 value = extra.vectorGetter();
            if (core.generation != generation || core.state != State::Active)
                return false;
            core.start = value;
        }
        core.change -= core.start;
        return true;
    default:
        break;
    }
    // Every other kind animates the transform it was created with.
    auto* transform = static_cast<Transform*>(target);
    if (!transform)
    {
        Free(index);
        return false;
    }
    switch (core.kind)
    {
    case Kind::Position:
    case Kind::LocalPosition:
        core.start = core.kind == Kind::Position ? transform->GetPosition() : transform->GetLocalPosition();
        // Axes that are not animated get no change, so they cannot leak a difference into the
        // computed value.
        for (int axis = 0; axis < 3; ++axis)
            core.change[axis] = (core.flags & (AxisX << axis)) ? core.change[axis] - core.start[axis] : 0.0f;
        break;
    case Kind::Rotation:
    case Kind::LocalRotation:
        core.start =
            core.kind == Kind::Rotation ? transform->GetEulerAngles() : transform->GetLocalEulerAngles();
        // From 0 to 350 degrees the change is 350, which Fast shortens to -10; with Beyond360 a
        // turn to 720 stays 720.
        core.change -= core.start;
        if (extra.rotateMode == RotateMode::Fast)
            for (int axis = 0; axis < 3; ++axis)
                core.change[axis] = ShortestAngle(core.change[axis]);
        break;
    case Kind::LookAtY:
    {
        // Only the Y angle gets a change; the other two are written back at their start values.
        // atan2(x, z) measures from the +Z axis, so a point straight along +X gives 90 degrees.
        core.start = transform->GetEulerAngles();
        glm::vec3 toPoint = extra.point - transform->GetPosition();
        core.change = glm::vec3(0.0f);
        // Straight above or below: no horizontal direction to face.
        if (toPoint.x * toPoint.x + toPoint.z * toPoint.z > 1e-12f)
            core.change.y = ShortestAngle(std::atan2(toPoint.x, toPoint.z) * RadiansToDegrees - core.start.y);
        break;
    }
    case Kind::LocalScale:
        core.start = transform->GetLocalScale();
        core.change -= core.start;
        break;
    case Kind::PunchScale:
        // Nothing is subtracted here: the change stays the punch itself, and PunchOffset adds it
        // around this start.
        core.start = transform->GetLocalScale();
        break;
    case Kind::PunchRotation:
        core.start = transform->GetLocalEulerAngles();
        break;
    case Kind::LocalJump:
        core.start = transform->GetLocalPosition();
        core.change -= core.start;
        break;
    default:
        break;
    }
    return true;
}

// loopOffset counts loops beyond completedLoops, and p is the progress within that loop. Step
// passes 0, while ApplyFinal and sequence children use it to reach a later loop without changing
// the counter.
void TweenManager::ApplyAt(std::uint32_t index, Object* target, int loopOffset, float p)
{
    const Core& core = CoreAt(index);
    bool backwards = core.loopType == LoopType::Yoyo && ((core.completedLoops + loopOffset) & 1);
    // Time is mirrored before easing, so the way back retraces the same curve.
    float linear = backwards ? 1.0f - p : p;
    float f = EvaluateEase(core.ease, linear);
    // Skipped loops add whole changes: halfway through a linear tween with offset 2, f is 2.5 and
    // the value lies two and a half changes from the start.
    if (core.loopType == LoopType::Incremental)
        f += static_cast<float>(loopOffset);
    ApplyValue(index, target, linear, f);
}

void TweenManager::ApplyFinal(std::uint32_t index, Object* target)
{
    const Core& core = CoreAt(index);
    // With 4 loops and 1 completed the offset is 2, which makes loop 3 the last; being odd, a yoyo
    // ends at its start value. An endless tween ends with its current loop.
    int lastLoop = core.loops >= 0 ? std::max(core.loops - 1 - core.completedLoops, 0) : 0;
    ApplyAt(index, target, lastLoop, 1.0f);
}

// f is the eased factor that scales the change, and p the progress before easing. Only the jump
// uses p, to spread its hops evenly over time whatever the ease does.
void TweenManager::ApplyValue(std::uint32_t index, Object* target, float p, float f)
{
    Core& core = CoreAt(index);
    switch (core.kind)
    {
    case Kind::Callback:
    case Kind::Sequence:
        return;
    case Kind::Float:
        SetterAt(index)(core.start.x + core.change.x * f);
        return;
    case Kind::Vector:
        ExtraAt(index).vectorSetter(core.start + core.change * f);
        return;
    default:
        break;
    }
    auto* transform = static_cast<Transform*>(target);
    if (!transform)
        return;
    glm::vec3 value = core.start + core.change * f;
    switch (core.kind)
    {
    case Kind::Position:
    case Kind::LocalPosition:
    {
        bool world = core.kind == Kind::Position;
        // The other axes are read afresh on each step, so whatever else moves them in the meantime
        // is kept.
        if ((core.flags & AllAxes) != AllAxes)
        {
            glm::vec3 current = world ? transform->GetPosition() : transform->GetLocalPosition();
            for (int axis = 0; axis < 3; ++axis)
                if (core.flags & (AxisX << axis))
                    current[axis] = value[axis];
            value = current;
        }
        if (world)
            transform->SetPosition(value);
        else
            transform->SetLocalPosition(value);
        break;
    }
    case Kind::Rotation:
    case Kind::LookAtY:
        transform->SetEulerAngles(value);
        break;
    case Kind::LocalRotation:
        transform->SetLocalEulerAngles(value);
        break;
    case Kind::LocalScale:
        transform->SetLocalScale(value);
        break;
    case Kind::PunchScale:
    case Kind::PunchRotation:
    {
        const Extra& extra = ExtraAt(index);
        glm::vec3 offset = PunchOffset(core.change, core.duration, extra.param0, extra.param1, f);
        if (core.kind == Kind::PunchScale)
            transform->SetLocalScale(core.start + offset);
        else
            transform->SetLocalEulerAngles(core.start + offset);
        break;
    }
    case Kind::LocalJump:
    {
        const Extra& extra = ExtraAt(index);
        // Each hop is a parabola over an equal share of the time.
        float hops = extra.param1;
        // The fraction within the current hop. With 2 hops, p = 0.25 is halfway through the first,
        // where the parabola below reaches 1 and adds the full height.
        float phase = p * hops - std::floor(p * hops);
        if (p >= 1.0f)
            phase = 0.0f;
        value.y += extra.param0 * 4.0f * phase * (1.0f - phase);
        transform->SetLocalPosition(value);
        break;
    }
    default:
        break;
    }
}

// Sequences --------------------------------------------------------------

float TweenManager::ChildLength(std::uint32_t child)
{
    // A delay of 0.5 and three loops of one second take 3.5 seconds of the timeline. The delay
    // counts once, not per loop.
    const Core& core = CoreAt(child);
    return ExtraAt(child).childDelay + core.duration * static_cast<float>(std::max(core.loops, 1));
}

bool TweenManager::AddToSequence(std::uint32_t sequence, std::uint32_t child, float atTime, const char* what)
{
    Core& seq = CoreAt(sequence);
    Core& core = CoreAt(child);
    // A sweep may already have passed the requested time, so the timeline is fixed once it plays.
    // The refusals come before any change, leaving the child an independent tween.
    if (seq.flags & Started)
    {
        Log::Warning("Sequence {}: the sequence has already started; tweens can only be added before", what);
        return false;
    }
    if (child == sequence || core.kind == Kind::Sequence || (core.flags & (InSequence | Started)))
    {
        Log::Warning("Sequence {}: the tween is a sequence, already in one, or already running", what);
        return false;
    }
    if (core.loops < 0)
    {
        Log::Warning("Sequence {}: endless loops cannot be nested; the tween plays once", what);
        core.loops = 1;
    }
    atTime = std::max(atTime, 0.0f);
    Extra& extra = ExtraAt(child);
    // From now on Update skips the child, and only its sequence moves it.
    core.flags |= InSequence;
    extra.parent = sequence;
    extra.childStart = atTime;
    // Turns the negative elapsed time back into a delay: -0.5 becomes 0.5.
    extra.childDelay = std::max(-core.elapsed, 0.0f);

    // Keep the list sorted by start time; equal starts keep insertion order.
    Extra& seqExtra = ExtraAt(sequence);
    // Searching from the end makes adding in time order quick. Because the comparison is strict, a
    // child with start 1 goes after those already at 1. Sweep depends on this order.
    std::uint32_t after = seqExtra.lastChild;
    while (after != NoSlot && ExtraAt(after).childStart > atTime)
        after = ExtraAt(after).previousSibling;
    std::uint32_t before = after == NoSlot ? seqExtra.firstChild : ExtraAt(after).nextSibling;
    extra.previousSibling = after;
    extra.nextSibling = before;
    if (after == NoSlot)
        seqExtra.firstChild = child;
    else
        ExtraAt(after).nextSibling = child;
    if (before == NoSlot)
        seqExtra.lastChild = child;
    else
        ExtraAt(before).previousSibling = child;

    // Join reads this to start at the same time.
    seqExtra.lastInsertTime = atTime;
    // An insertion within the present length does not shorten the timeline, so a trailing interval
    // is kept.
    seq.duration = std::max(seq.duration, atTime + ChildLength(child));
    return true;
}

// local is the time since the child's place on the timeline, including its own delay. The child's
// elapsed time and loop counter are not used to play it; its state follows from local alone, which
// is what allows running backwards.
void TweenManager::ApplyChild(std::uint32_t child, float local)
{
    Core& core = CoreAt(child);
    if (core.flags & Silenced)
        return;
    Object* target = nullptr;
    if (!core.target.IsNull() && !(target = Object::Resolve(core.target)))
    {
        // Muted instead of freed, because the sequence's list still runs through this slot.
        core.flags |= Silenced;
        return;
    }
    float t = local - ExtraAt(child).childDelay;
    if (t < 0.0f)
    {
        if (!(core.flags & Started))
            return; // not reached yet: leave the target to whoever owns it now
        // Going back into the delay puts a child that has played at its start value.
        t = 0.0f;
    }
    if (!(core.flags & Started))
    {
        // Begins when the timeline first reaches it. Earlier children have been applied by then,
        // so a second move of the same target starts from where the first one ended.
        Begin(child, target);
        if (core.state != State::Active)
            return;
    }
    // A callback child has no value to write; Sweep runs its function.
    if (core.kind == Kind::Callback)
        return;
    int loops = std::max(core.loops, 1);
    // With three loops of one second, t = 2.5 is loop 2 at 0.5. The cap keeps t = 3 at the end of
    // loop 2 instead of the start of a loop that does not exist.
    int loop = core.duration > 0.0f ? std::min(static_cast<int>(t / core.duration), loops - 1) : loops - 1;
    float p =
        core.duration > 0.0f ? std::clamp((t - loop * core.duration) / core.duration, 0.0f, 1.0f) : 1.0f;
    // completedLoops stays 0 for children, so the loop offset carries the parity.
    ApplyAt(child, target, loop, p);
    if (core.flags & HasOnUpdate)
        RunOnUpdate(child);
}

// Moves the timeline from its last position to the new one and applies the children it touches on
// the way. False means that outside code ended the sequence during the sweep, and the caller must
// leave the slot alone.
bool TweenManager::Sweep(std::uint32_t sequence, float to)
{
    Core& seq = CoreAt(sequence);
    std::uint32_t generation = seq.generation;
    auto alive = [&] { return seq.generation == generation && seq.state == State::Active; };
    float from = ExtraAt(sequence).timelinePosition;
    ExtraAt(sequence).timelinePosition = to;
    if (to >= from)
    {
        for (std::uint32_t child = ExtraAt(sequence).firstChild; child != NoSlot;)
        {
            Extra& extra = ExtraAt(child);
            std::uint32_t next = extra.nextSibling;
            float start = extra.childStart;
            float end = start + ChildLength(child);
            // The list is sorted by start, so no later child has been reached either.
            if (start > to)
                break;
            // A child that ended at or before the last position was finished by an earlier sweep;
            // skipping it keeps its callback from running twice and its old value from overwriting
            // newer ones.
            if (end > from)
            {
                // Limiting the time to the child's length makes a long frame land exactly on its
                // final value.
                ApplyChild(child, std::min(to - start, end - start));
                if (!alive())
                    return false;
                if (end <= to && extra.onComplete && !(CoreAt(child).flags & Silenced))
                {
                    // Taken out while it runs, as in RunOnUpdate, and put back afterwards so that
                    // it fires again in the next forward loop.
                    TweenCallback callback = std::move(extra.onComplete);
                    callback();
                    if (!alive())
                        return false;
                    if (!extra.onComplete)
                        extra.onComplete = std::move(callback);
                }
            }
            child = next;
        }
        return true;
    }
    // Playing backwards (yoyo): values only, latest first; callbacks fire going forwards.
    for (std::uint32_t child = ExtraAt(sequence).lastChild; child != NoSlot;)
    {
        Extra& extra = ExtraAt(child);
        std::uint32_t previous = extra.previousSibling;
        float start = extra.childStart;
        float end = start + ChildLength(child);
        // Picks the children between the new and the old position. Going latest first, the earlier
        // of two children on one target writes last, so its value stands. The clamp sets a child
        // that now lies ahead to its start.
        if (start < from && end >= to)
        {
            ApplyChild(child, std::clamp(to - start, 0.0f, end - start));
            if (!alive())
                return false;
        }
        child = previous;
    }
    return true;
}

void TweenManager::Rewind(std::uint32_t sequence)
{
    // Also latest first, so a target shared by several children ends at the earliest start value.
    // Children that were not reached have no start value yet and are left alone.
    for (std::uint32_t child = ExtraAt(sequence).lastChild; child != NoSlot;
         child = ExtraAt(child).previousSibling)
        if (CoreAt(child).flags & Started)
            ApplyChild(child, 0.0f);
    ExtraAt(sequence).timelinePosition = -1.0f;
}

void TweenManager::StepSequence(std::uint32_t index)
{
    Core& core = CoreAt(index);
    std::uint32_t generation = core.generation;
    auto alive = [&] { return core.generation == generation && core.state == State::Active; };
    bool finished = false;
    for (;;)
    {
        bool backwards = core.loopType == LoopType::Yoyo && (core.completedLoops & 1);
        if (core.elapsed < core.duration)
        {
            // On the way back the position counts down: a duration of 2 with 0.5 elapsed is at
            // 1.5.
            if (!Sweep(index, backwards ? core.duration - core.elapsed : core.elapsed))
                return;
            break;
        }
        // The loop is played to its edge before the next begins, so children near the end reach
        // their final values.
        if (!Sweep(index, backwards ? 0.0f : core.duration))
            return;
        if (core.loops >= 0 && core.completedLoops + 1 >= core.loops)
        {
            finished = true;
            break;
        }
        // An endless sequence keeps just the odd or even part, enough to know the direction.
        core.completedLoops = core.loops < 0 ? (core.completedLoops + 1) & 1 : core.completedLoops + 1;
        core.elapsed -= core.duration;
        if (core.loopType != LoopType::Yoyo)
        {
            // A restart puts the children back to their start values; a yoyo instead goes on from
            // the edge it has reached.
            Rewind(index);
            if (!alive())
                return;
        }
        else if (!(core.completedLoops & 1))
            ExtraAt(index).timelinePosition = -1.0f; // forwards again: callbacks at 0 fire anew
        if (core.duration <= 0.0f)
            break; // an endless empty timeline: one loop per update
    }
    // Once per step, however many loops were played in it.
    if ((core.flags & HasOnUpdate) && !RunOnUpdate(index))
        return;
    if (finished)
        Complete(index);
}
} // namespace Engine
