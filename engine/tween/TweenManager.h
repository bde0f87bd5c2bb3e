#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTarget.h"

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace Engine
{
class AlphaGroup;
class Graphic;
class Image;
class Object;
class RectTransform;
class Transform;

using FloatGetter = InlineFunction<float()>;
// Read every frame, so kept to half a cache line: up to three pointers of captures stay inline.
using FloatSetter = InlineFunction<void(float), 24>;
using VectorGetter = InlineFunction<glm::vec3()>;
using VectorSetter = InlineFunction<void(glm::vec3)>;

// Owns every tween of one engine: a pool of slots reused through a free list,
// so creating, running and finishing tweens allocates nothing once the pool
// has grown to the game's peak (callables above InlineFunction's capacity
// excepted). Start values are read when a tween starts (after its delay),
// so tweens chained in a sequence pick up where the previous one ended.
//
// Order rules: a tween created while the manager updates (from a callback)
// first moves on the next update. A tween killed before its turn in an update
// does nothing more: in particular it does not complete. A tween whose target
// object has been destroyed is killed silently on its next update.
class TweenManager
{
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances game-time tweens by deltaTime and real-time ones by unscaledDeltaTime.
    void Update(float deltaTime, float unscaledDeltaTime);
    // Kills every tween without completing it.
    void KillAll();
    // Kills the tweens of a target (and silences its tweens inside sequences).
    // Returns how many top-level tweens were killed.
    int Kill(TweenTarget target, bool complete = false);
    bool IsTweening(TweenTarget target) const;
    // Tweens alive, sequence children included.
    std::size_t ActiveCount() const { return _activeCount; }
    // Grows the pool ahead of time so the first busy frames do not allocate.
    void Reserve(std::size_t tweens);

    Tween Move(Transform& transform, glm::vec3 endValue, float duration);
    Tween LocalMove(Transform& transform, glm::vec3 endValue, float duration);
    // Single axis moves leave the other two coordinates to whoever else moves them.
    Tween MoveX(Transform& transform, float endValue, float duration);
    Tween MoveY(Transform& transform, float endValue, float duration);
    Tween MoveZ(Transform& transform, float endValue, float duration);
    Tween LocalMoveX(Transform& transform, float endValue, float duration);
    Tween LocalMoveY(Transform& transform, float endValue, float duration);
    Tween LocalMoveZ(Transform& transform, float endValue, float duration);
    // Euler angles in degrees.
    Tween Rotate(Transform& transform, glm::vec3 endValue, float duration,
                 RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(Transform& transform, glm::vec3 endValue, float duration,
                      RotateMode mode = RotateMode::Fast);
    Tween Scale(Transform& transform, glm::vec3 endValue, float duration);
    Tween Scale(Transform& transform, float endValue, float duration);
    // Shakes the local scale (or local Euler angles) by up to `punch` and
    // settles back where it started. vibrato: oscillations per second;
    // elasticity 0..1: how far it swings back past the start.
    Tween PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    Tween PunchRotation(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    // Turns about the world y axis only until forward faces worldPoint (as seen when the tween starts).
    Tween LookAtY(Transform& transform, glm::vec3 worldPoint, float duration);
    // Moves to a local position in `jumpCount` hops of `jumpPower` height.
    Tween LocalJump(Transform& transform, glm::vec3 endValue, float jumpPower, int jumpCount, float duration);
    // Any float: alpha of an image or text, fill amount, a counter.
    Tween To(FloatGetter getter, FloatSetter setter, float endValue, float duration);
    // The same bound to a target: killed with the target, silently if it is destroyed.
    Tween To(TweenTarget target, FloatGetter getter, FloatSetter setter, float endValue, float duration);
    // Any vector (a 2D value passes z = 0), bound to a target like To.
    Tween ToVector(TweenTarget target, VectorGetter getter, VectorSetter setter, glm::vec3 endValue,
                   float duration);
    // UI shortcuts, bound to the widget: alpha of an image or text, of a
    // group, and an image's fill amount.
    Tween Fade(Graphic& graphic, float endAlpha, float duration);
    Tween Fade(AlphaGroup& group, float endAlpha, float duration);
    Tween Fill(Image& image, float endAmount, float duration);
    // The anchored position of a UI rectangle.
    Tween AnchorMove(RectTransform& rect, glm::vec2 endValue, float duration);
    // Runs callback after `seconds`; real time unless asked for game time.
    Tween DelayedCall(float seconds, TweenCallback callback, TweenClock clock = TweenClock::Real);
    Sequence CreateSequence();

private:
    friend class Tween;
    friend class Sequence;

    enum class Kind : std::uint8_t
    {
        Callback,
        Float,
        Vector,
        Position,
        LocalPosition,
        Rotation,
        LocalRotation,
        LocalScale,
        PunchScale,
        PunchRotation,
        LookAtY,
        LocalJump,
        Sequence,
    };
    enum class State : std::uint8_t
    {
        Free,
        Active,
    };
    enum Flag : std::uint16_t
    {
        Started = 1 << 0,
        HasOnUpdate = 1 << 1,
        InSequence = 1 << 2,
        Silenced = 1 << 3, // a sequence child whose target died or was killed
        AxisX = 1 << 4,
        AxisY = 1 << 5,
        AxisZ = 1 << 6,
        AllAxes = AxisX | AxisY | AxisZ,
    };
    static constexpr std::uint32_t NoSlot = 0xffffffffu;

    // What every update reads, kept to one cache line.
    struct alignas(64) Core
    {
        float elapsed = 0.0f; // time into the current loop; negative while waiting out the delay
        float duration = 0.0f;
        glm::vec3 start{0.0f};
        glm::vec3 change{0.0f}; // holds the end value until the tween starts
        ObjectId target;        // animated object; its death kills the tween
        std::uint32_t generation = 1;
        std::uint32_t createdAt = 0; // _epoch when created
        std::int32_t loops = 1;
        std::int32_t completedLoops = 0;
        Kind kind = Kind::Callback;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        TweenClock clock = TweenClock::Game;
        State state = State::Free;
        std::uint16_t flags = 0;
    };

    // Callbacks and the rarer parameters.
    struct alignas(64) Extra
    {
        FloatGetter getter;
        VectorGetter vectorGetter;
        VectorSetter vectorSetter;
        TweenCallback onUpdate;
        TweenCallback onComplete;
        TweenTarget alias; // extra kill-by-target identity given with SetTarget
        glm::vec3 point{0.0f};
        float param0 = 0.0f; // punch vibrato, jump power
        float param1 = 0.0f; // punch elasticity, jump count
        RotateMode rotateMode = RotateMode::Fast;
        // Sequence links: children form a list sorted by start time.
        std::uint32_t parent = NoSlot;
        std::uint32_t firstChild = NoSlot;
        std::uint32_t lastChild = NoSlot;
        std::uint32_t nextSibling = NoSlot;
        std::uint32_t previousSibling = NoSlot;
        float childStart = 0.0f; // a child's place on its sequence's timeline
        float childDelay = 0.0f;
        float lastInsertTime = 0.0f;   // a sequence's Join point
        float timelinePosition = 0.0f; // a sequence's last swept position; negative before its start
    };

    static_assert(sizeof(Core) == 64);

    static constexpr std::uint32_t ChunkBits = 10;
    static constexpr std::uint32_t ChunkSize = 1u << ChunkBits;
    // Slots live in fixed chunks so that references survive pool growth
    // from inside a callback.
    struct Chunk
    {
        Core core[ChunkSize];
        FloatSetter setter[ChunkSize]; // apart from Extra: a float tween's frame touches only these two
        Extra extra[ChunkSize];
    };

    Core& CoreAt(std::uint32_t index) { return _chunks[index >> ChunkBits]->core[index & (ChunkSize - 1)]; }
    const Core& CoreAt(std::uint32_t index) const
    {
        return _chunks[index >> ChunkBits]->core[index & (ChunkSize - 1)];
    }
    Extra& ExtraAt(std::uint32_t index)
    {
        return _chunks[index >> ChunkBits]->extra[index & (ChunkSize - 1)];
    }
    FloatSetter& SetterAt(std::uint32_t index)
    {
        return _chunks[index >> ChunkBits]->setter[index & (ChunkSize - 1)];
    }

    // The live slot a handle names, or nullptr.
    Core* Resolve(const Tween& tween);
    const Core* Resolve(const Tween& tween) const;
    Tween HandleOf(std::uint32_t index);

    std::uint32_t Allocate(Kind kind, float duration);
    void Free(std::uint32_t index);
    void Grow();
    Tween CreateTransformTween(Kind kind, Transform& transform, glm::vec3 endValue, float duration,
                               std::uint16_t axes, const char* what);
    Tween CreateFloat(TweenTarget target, FloatGetter& getter, FloatSetter& setter, float endValue,
                      float duration);
    Tween CreateAxisMove(Kind kind, Transform& transform, int axis, float endValue, float duration);

    void Step(std::uint32_t index, float delta);
    void StepSequence(std::uint32_t index);
    // Reads the start values; false (and the tween freed) when its target is gone.
    bool Begin(std::uint32_t index, Object* target);
    // Applies the value at linear progress p of loop `loopOffset` after the current one.
    void ApplyAt(std::uint32_t index, Object* target, int loopOffset, float p);
    void ApplyValue(std::uint32_t index, Object* target, float p, float f);
    void ApplyFinal(std::uint32_t index, Object* target);
    // Runs OnUpdate; false when the callback killed the tween.
    bool RunOnUpdate(std::uint32_t index);
    void Complete(std::uint32_t index);
    void KillTween(std::uint32_t index, bool complete);
    // Plays a sequence's timeline from its last position to `to`; false when a callback killed it.
    bool Sweep(std::uint32_t sequence, float to);
    void Rewind(std::uint32_t sequence);
    // Puts a child at `local` seconds of its own part of the timeline.
    void ApplyChild(std::uint32_t child, float local);
    float ChildLength(std::uint32_t child);
    bool AddToSequence(std::uint32_t sequence, std::uint32_t child, float atTime, const char* what);

    // Live managers by id, so that handles can tell whether theirs still exists.
    static TweenManager* Find(std::uint32_t id);

    std::uint32_t _id = 0;
    std::vector<std::unique_ptr<Chunk>> _chunks;
    std::vector<std::uint32_t> _freeSlots;
    std::uint32_t _slotCount = 0;
    std::size_t _activeCount = 0;
    // Bumped when an update or a kill-by-target begins; tweens created since
    // then (by their callbacks) are left alone until the next update.
    std::uint32_t _epoch = 0;
};
} // namespace Engine
