#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/TweenTarget.h"

#include <cstdint>

namespace Engine
{
class TweenManager;

using TweenCallback = InlineFunction<void()>;

// How a tween repeats: from the start again, back and forth, or continuing
// from where the last loop ended.
enum class LoopType : unsigned char
{
    Restart,
    Yoyo,
    Incremental,
};

// Which clock drives a tween: game time (scaled by timeScale, stopped by the
// pause) or real time (ignores the time scale).
enum class TweenClock : unsigned char
{
    Game,
    Real,
};

// How rotation tweens travel to their end angles: Fast takes the shortest
// way on each axis; Beyond360 turns by the full difference, so 720 degrees
// are two whole turns.
enum class RotateMode : unsigned char
{
    Fast,
    Beyond360,
};

// A handle to a running tween. Cheap to copy; every call on a handle whose
// tween has completed or been killed does nothing (the pool slot may have
// been reused, which the generation check detects). The setters chain:
// tweens.Move(t, p, 1).SetEase(Ease::Linear).OnComplete(...).
class Tween
{
public:
    Tween() = default;

    // Waiting out its delay or playing; false once completed or killed.
    bool IsActive() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops -1 repeats forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetClock(TweenClock clock);
    Tween& SetTarget(TweenTarget target);
    // Called once when the last loop ends, never when killed (unless killed completing).
    Tween& OnComplete(TweenCallback callback);
    // Called after every update that moved the tween.
    Tween& OnUpdate(TweenCallback callback);

    // Stops the tween where it is; with complete, jumps to the end and runs OnComplete first.
    void Kill(bool complete = false);

    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(std::uint32_t managerId, std::uint32_t index, std::uint32_t generation)
        : _managerId(managerId), _index(index), _generation(generation)
    {
    }
    // The manager that made this handle, or nullptr once it is gone (a
    // handle may outlive its engine, in a static or a test fixture).
    TweenManager* Manager() const;

    std::uint32_t _managerId = 0;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};
} // namespace Engine
