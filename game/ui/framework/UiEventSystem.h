#pragma once

#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Engine;
class EventSystem;
} // namespace Engine

namespace Module::Ui
{
class AnimatedView;

// Blocks all UI input while any view is animating: each view blocks once as
// its show or hide animation starts and unblocks once as it ends, and the
// scene's UI event system is enabled exactly when nobody blocks.
class UiEventSystem
{
public:
    // Forgets every blocker and looks up the scene's event system.
    static void Initialize(Engine::Engine& engine);
    // false blocks for the view, true lifts one block of it.
    static void SetActive(bool active, AnimatedView& handler);
    // Drops every block of a view that is going away.
    static void Forget(AnimatedView& handler);

    static const std::vector<Engine::Ref<AnimatedView>>& Handlers() { return handlers; }
    static Engine::EventSystem* GetEventSystem();
    // Back to the state before any Initialize (tests that build several worlds).
    static void Reset();

    inline static std::vector<Engine::Ref<AnimatedView>> handlers;
    inline static Engine::Ref<Engine::EventSystem> eventSystem;

private:
    static void Apply(Engine::Engine& engine);
};
} // namespace Module::Ui
