#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <vector>

namespace Engine
{
class Animator;
class LookAtConstraint;

// The Animation phase: advances every active, enabled Animator (in game time,
// or real time for those set to UnscaledTime), then applies the look-at
// constraints. Animators and constraints enlist themselves when created.
class AnimatorSystem : public EngineSystem
{
public:
    // The engine's animator system, added at the Animation phase on first use.
    static AnimatorSystem& Of(Engine& engine);

    void Add(Animator& animator);
    void Add(LookAtConstraint& constraint);

    void Run(Engine& engine) override;
    void Shutdown(Engine& engine) override;

    std::size_t AnimatorCount() const { return _animators.size(); }

private:
    template <typename T> static void Compact(std::vector<Ref<T>>& list);

    std::vector<Ref<Animator>> _animators;
    std::vector<Ref<LookAtConstraint>> _constraints;
};
} // namespace Engine
