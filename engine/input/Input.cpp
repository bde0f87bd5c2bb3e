/*
 * Turns queued raw events into per-frame pointer, button and key state. Run clears last frame's
 * edges, lets the source push its events, applies the queue in arrival order and then measures
 * pointer movement. The getters only read the result, so they answer for the latest Run.
 */
#include "engine/input/Input.h"

#include <utility>

namespace Engine
{
namespace
{
// The enumerator's value is the index into _keys, whose five entries match None to F12; a key
// added to KeyCode needs a larger array.
int KeyIndex(KeyCode key)
{
    return static_cast<int>(key);
}
} // namespace

Input::Input()
{
    _pending.reserve(64);
    _applying.reserve(64);
}

void Input::Push(const InputEvent& event)
{
    _pending.push_back(event);
}

void Input::Run(Engine& engine)
{
    // Only the edges are cleared; held lasts until a release is applied.
    for (auto& b : _buttons)
        b.down = b.up = false;
    for (auto& k : _keys)
        k.down = k.up = false;

    // Polled before the swap, so what the source pushes now takes effect in this same frame.
    if (_source)
        _source->Poll(*this, engine.time.frameCount);

    // Apply may push a held-back release into _pending while the loop walks _applying; one shared
    // vector could reallocate under the loop. The release also lands ahead of the next frame's
    // events.
    std::swap(_pending, _applying);
    _pending.clear();
    for (int b = 0; b < ButtonCount; ++b)
        _deferRelease[b] = false;
    for (const InputEvent& e : _applying)
        Apply(e);
    _applying.clear();

    _delta = _position - _previousPosition;
    _previousPosition = _position;
}

void Input::Apply(const InputEvent& e)
{
    switch (e.kind)
    {
    case InputEvent::Kind::PointerMove:
        _position = e.position;
        break;
    case InputEvent::Kind::PointerDown:
        if (e.button < 0 || e.button >= ButtonCount)
            return;
        if (e.button == 0)
        {
            // A fresh press jumps the pointer; that jump is not movement.
            _position = e.position;
            // Movement from earlier in the frame is dropped too: a move to x 100, a press at 300
            // and a move to 310 give a delta of 10.
            _previousPosition = e.position;
        }
        _buttons[e.button].held = true;
        _buttons[e.button].down = true;
        break;
    case InputEvent::Kind::PointerUp:
        if (e.button < 0 || e.button >= ButtonCount)
            return;
        if (e.button == 0)
            _position = e.position;
        if (_buttons[e.button].down || _deferRelease[e.button])
        {
            // Pressed and released within one frame: keep the press for this
            // frame and report the release on the next one.
            _deferRelease[e.button] = true;
            _pending.push_back(e);
            return;
        }
        _buttons[e.button].held = false;
        _buttons[e.button].up = true;
        break;
    case InputEvent::Kind::KeyDown:
        _keys[KeyIndex(e.key)].held = true;
        _keys[KeyIndex(e.key)].down = true;
        break;
    case InputEvent::Kind::KeyUp:
        // As with buttons, a release in the same frame as its press waits for the next Run, so
        // held stays true for this one.
        if (_keys[KeyIndex(e.key)].down)
        {
            _pending.push_back(e);
            return;
        }
        _keys[KeyIndex(e.key)].held = false;
        _keys[KeyIndex(e.key)].up = true;
        break;
    }
}

bool Input::GetMouseButtonDown(int button) const
{
    return button >= 0 && button < ButtonCount && _buttons[button].down;
}
bool Input::GetMouseButton(int button) const
{
    return button >= 0 && button < ButtonCount && _buttons[button].held;
}
bool Input::GetMouseButtonUp(int button) const
{
    return button >= 0 && button < ButtonCount && _buttons[button].up;
}

bool Input::GetKeyDown(KeyCode key) const
{
    return _keys[KeyIndex(key)].down;
}
bool Input::GetKey(KeyCode key) const
{
    return _keys[KeyIndex(key)].held;
}
bool Input::GetKeyUp(KeyCode key) const
{
    return _keys[KeyIndex(key)].up;
}

float Input::GetAxis(std::string_view name) const
{
    if (name == "Mouse X")
        return _delta.x * axisSensitivity;
    if (name == "Mouse Y")
        return _delta.y * axisSensitivity;
    return 0.0f;
}
} // namespace Engine
