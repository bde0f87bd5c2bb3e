/*
 * Records pointer and key commands as events stamped with a script frame, then pushes them into
 * Input as Poll reaches those frames. _cursor is where the next command lands and _played is how
 * far playback has come; once playback catches up, both return to zero.
 */
#include "engine/input/ScriptedPointer.h"

namespace Engine
{
ScriptedPointer::ScriptedPointer()
{
    _script.reserve(256);
}

void ScriptedPointer::Queue(InputEvent event)
{
    _script.push_back({_cursor, event});
}

ScriptedPointer& ScriptedPointer::Press(glm::vec2 at, int button)
{
    // Only the primary button moves the pointer; _position follows what is queued, not what has
    // been played.
    if (button == 0)
        _position = at;
    Queue({InputEvent::Kind::PointerDown, button, at, KeyCode::None});
    ++_cursor;
    return *this;
}

ScriptedPointer& ScriptedPointer::DragTo(glm::vec2 to, int frames)
{
    if (frames < 1)
        frames = 1;
    const glm::vec2 from = _position;
    for (int i = 1; i <= frames; ++i)
    {
        // Dragging from x 0 to 100 over 4 frames queues 25, 50, 75 and 100; the start itself is
        // not sent.
        glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        Queue({InputEvent::Kind::PointerMove, 0, p, KeyCode::None});
        ++_cursor;
    }
    _position = to;
    return *this;
}

ScriptedPointer& ScriptedPointer::Release(int button)
{
    Queue({InputEvent::Kind::PointerUp, button, _position, KeyCode::None});
    ++_cursor;
    return *this;
}

ScriptedPointer& ScriptedPointer::Hold(int frames)
{
    _cursor += frames > 0 ? frames : 0;
    return *this;
}

ScriptedPointer& ScriptedPointer::PressKey(KeyCode key)
{
    Queue({InputEvent::Kind::KeyDown, 0, _position, key});
    ++_cursor;
    return *this;
}

ScriptedPointer& ScriptedPointer::ReleaseKey(KeyCode key)
{
    Queue({InputEvent::Kind::KeyUp, 0, _position, key});
    ++_cursor;
    return *this;
}

ScriptedPointer& ScriptedPointer::Tap(glm::vec2 at)
{
    return Press(at).Release();
}

void ScriptedPointer::Clear()
{
    // _position is kept, so a later DragTo starts from the last queued place.
    _script.clear();
    _next = 0;
    _cursor = 0;
    _played = 0;
}

void ScriptedPointer::Poll(Input& input, int /*frame*/)
{
    while (_next < _script.size() && _script[_next].frame <= _played)
        input.Push(_script[_next++].event);
    // The second test lets a trailing Hold run out, when Done() is already true. A Tap puts its
    // press at frame 0 and its release at 1, and the second poll brings _played to 2, equal to
    // _cursor, which resets the script.
    if (_next < _script.size() || _cursor > _played)
        ++_played;
    if (Done() && _cursor <= _played)
    {
        // Start the next script from a clean slate so that the vector never
        // grows past its peak.
        _script.clear();
        _next = 0;
        _cursor = 0;
        _played = 0;
    }
}
} // namespace Engine
