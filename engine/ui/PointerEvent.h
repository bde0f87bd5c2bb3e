#pragma once

#include "engine/core/Ref.h"

#include <glm/vec2.hpp>

namespace Engine
{
class SceneObject;

// What a UI pointer handler is told: where the pointer is (screen pixels,
// origin bottom left), where the press began, how it moved this frame,
// whether the button is held, and which objects were pressed and are under
// the pointer.
struct PointerEvent
{
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};
    int button = 0;
    // The button is down (from the frame of the press to the frame before the
    // release): an enter with it set is a finger sliding in, without it a
    // mouse merely hovering.
    bool pressed = false;
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> pointerEnter;
    Ref<SceneObject> hit; // the top-most graphic under the pointer
};

// Marks a component as one that wants UI pointer events. The event system
// sends each event to the nearest object, from the graphic under the pointer
// upwards, that carries such a component; all its handler components get it.
class PointerHandler
{
public:
    virtual ~PointerHandler() = default;
};
} // namespace Engine
