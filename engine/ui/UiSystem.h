#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"

#include <glm/vec2.hpp>
#include <vector>

namespace Engine
{
class Canvas;
class EventSystem;
class PhysicsRaycaster;

// The UI's view of the display: the window size in pixels, the safe area
// (the part not covered by notches and rounded corners) and the enabled
// canvases in drawing order. The program sets the size when the window
// changes; headless runs keep the default phone-shaped size.
class UiSystem final : public EngineSystem
{
public:
    glm::vec2 screenSize{720.0f, 1280.0f};
    // Empty (zero size) means the whole screen.
    Rect safeArea{};
    // Strips along the bottom and top edges, in pixels, that something drawn
    // over the UI keeps covered (an ad banner); the safe area leaves them out.
    float coveredBottom = 0.0f;
    float coveredTop = 0.0f;
    // The event system enabled last.
    Ref<EventSystem> eventSystem;
    // The world raycaster enabled last: pointer events for colliders.
    Ref<PhysicsRaycaster> physicsRaycaster;
    // Enabled alpha groups; while there are none, graphics skip looking for them.
    int alphaGroups = 0;

    void Run(Engine&) override {}

    // The device's safe area less the covered strips.
    Rect SafeArea() const;

    // Canvases sorted by sorting order, lowest first (the drawing order);
    // canvases of equal order keep the order they were enabled in.
    const std::vector<Canvas*>& Canvases();
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    // The system of the engine, added on first use.
    static UiSystem& Of(Engine& engine);

private:
    std::vector<Canvas*> _canvases;
    bool _sorted = true;
};
} // namespace Engine
