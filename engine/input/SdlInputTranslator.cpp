/*
 * Maps one SDL event at a time to at most one engine input event, flipping y so that positions
 * count from the bottom of the window. Mouse and key events are handled without memory, while
 * touch depends on which finger went down first, so one translator must see the whole event stream
 * in order. Every rejected event returns false before anything is written to the output.
 */
#include "engine/input/SdlInputTranslator.h"

namespace Engine
{
namespace
{
// SDL counts y from the top; the engine from the bottom.
glm::vec2 FromWindow(int x, int y, int height)
{
    // Pixel rows run from 0 to height - 1, hence the extra 1: in a window 720 high, y 0 becomes
    // 719 and y 719 becomes 0.
    return {static_cast<float>(x), static_cast<float>(height - 1 - y)};
}

glm::vec2 FromTouch(float x, float y, int width, int height)
{
    // SDL gives finger positions as fractions of the window, so they are scaled here: y 0.25 in a
    // window 720 high becomes 540.
    return {x * static_cast<float>(width), (1.0f - y) * static_cast<float>(height)};
}

KeyCode ToKey(SDL_Keycode key)
{
    switch (key)
    {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_F3:
        return KeyCode::F3;
    case SDLK_F11:
        return KeyCode::F11;
    case SDLK_F12:
        return KeyCode::F12;
    default:
        return KeyCode::None;
    }
}
} // namespace

bool SdlInputTranslator::Translate(const SDL_Event& e, int width, int height, InputEvent& out)
{
    switch (e.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        // Touch screens also send synthetic mouse events; the finger events carry them.
        if (e.button.which == SDL_TOUCH_MOUSEID)
            return false;
        // Middle and extra buttons map to -1 and are dropped, which keeps the index within the two
        // buttons Input tracks.
        int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : -1;
        if (button < 0)
            return false;
        out.kind =
            e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
        out.button = button;
        out.position = FromWindow(e.button.x, e.button.y, height);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            return false;
        out.kind = InputEvent::Kind::PointerMove;
        out.button = 0;
        out.position = FromWindow(e.motion.x, e.motion.y, height);
        return true;
    case SDL_FINGERDOWN:
        if (_fingerDown)
            return false;
        _fingerDown = true;
        _finger = e.tfinger.fingerId;
        out.kind = InputEvent::Kind::PointerDown;
        out.button = 0;
        out.position = FromTouch(e.tfinger.x, e.tfinger.y, width, height);
        return true;
    case SDL_FINGERMOTION:
        // A finger that was ignored when it landed stays ignored after the tracked one lifts; only
        // a new touch starts another press.
        if (!_fingerDown || e.tfinger.fingerId != _finger)
            return false;
        out.kind = InputEvent::Kind::PointerMove;
        out.button = 0;
        out.position = FromTouch(e.tfinger.x, e.tfinger.y, width, height);
        return true;
    case SDL_FINGERUP:
        if (!_fingerDown || e.tfinger.fingerId != _finger)
            return false;
        _fingerDown = false;
        out.kind = InputEvent::Kind::PointerUp;
        out.button = 0;
        out.position = FromTouch(e.tfinger.x, e.tfinger.y, width, height);
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        // Held keys make SDL repeat the key-down event; only the first press counts.
        if (e.key.repeat)
            return false;
        KeyCode key = ToKey(e.key.keysym.sym);
        if (key == KeyCode::None)
            return false;
        // Only kind and key are set, so button and position keep whatever the caller passed in.
        out.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        out.key = key;
        return true;
    }
    default:
        return false;
    }
}
} // namespace Engine
