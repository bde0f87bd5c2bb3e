#pragma once

#include "engine/input/Input.h"

#include <glm/vec2.hpp>
#include <vector>

namespace Engine
{
// A pointer driven by a script instead of a hand: tests and the robot player
// queue presses, drags and releases that play out over the coming frames
// through the same Input system a person uses.
class ScriptedPointer final : public InputSource
{
public:
    ScriptedPointer();

    // Each call appends to the script after what is already queued.
    ScriptedPointer& Press(glm::vec2 at, int button = 0);
    // Moves in a straight line to `to`, one step per frame over `frames` frames.
    ScriptedPointer& DragTo(glm::vec2 to, int frames = 1);
    ScriptedPointer& Release(int button = 0);
    // Leaves `frames` frames with nothing new happening.
    ScriptedPointer& Hold(int frames);
    ScriptedPointer& PressKey(KeyCode key);
    ScriptedPointer& ReleaseKey(KeyCode key);
    // A press and, on the next frame, its release.
    ScriptedPointer& Tap(glm::vec2 at);

    // Nothing left to play.
    bool Done() const { return _next >= _script.size(); }
    void Clear();
    glm::vec2 Position() const { return _position; }

    void Poll(Input& input, int frame) override;

private:
    struct Step
    {
        int frame; // relative to the first poll after queuing
        InputEvent event;
    };
    void Queue(InputEvent event);

    std::vector<Step> _script;
    std::size_t _next = 0;
    int _cursor = 0; // script frame that the next command lands on
    int _played = 0; // script frames played so far
    glm::vec2 _position{0.0f};
};
} // namespace Engine
