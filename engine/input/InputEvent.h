#pragma once

#include <glm/vec2.hpp>

namespace Engine
{
enum class KeyCode
{
    None,
    Space,
    Escape,
    F3,
    F11,
    F12,
};

// One raw input happening, in window pixels with the origin at the bottom
// left (the same convention as viewport coordinates).
struct InputEvent
{
    enum class Kind
    {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
    };

    Kind kind = Kind::PointerMove;
    int button = 0; // 0 primary (left button or first finger), 1 secondary (right button)
    glm::vec2 position{0.0f};
    KeyCode key = KeyCode::None;
};
} // namespace Engine
