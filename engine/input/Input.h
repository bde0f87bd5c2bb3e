#pragma once

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"

#include <array>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

namespace Engine
{
class InputSource;

// Pointer and key state for the current frame. Backends (SDL, a script) push
// raw events; at the start of each frame, in the Input phase, the events that
// arrived since the last frame are applied so that "went down this frame" and
// "went up this frame" hold for exactly one frame each.
class Input final : public EngineSystem
{
public:
    static constexpr int ButtonCount = 2;

    Input();

    // Queues an event for the next frame (allocation-free once warm).
    void Push(const InputEvent& event);
    // A source polled at the start of every frame before events are applied.
    void SetSource(InputSource* source) { _source = source; }

    void Run(Engine& engine) override;

    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 MousePosition() const { return _position; }
    // Pointer movement this frame in pixels.
    glm::vec2 MouseDelta() const { return _delta; }

    bool GetKeyDown(KeyCode key) const;
    bool GetKey(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;

    // "Mouse X" and "Mouse Y": this frame's pointer movement times the axis
    // sensitivity. Any other name reads 0.
    float GetAxis(std::string_view name) const;
    float axisSensitivity = 0.1f;

private:
    struct ButtonState
    {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    void Apply(const InputEvent& event);

    InputSource* _source = nullptr;
    std::vector<InputEvent> _pending;
    std::vector<InputEvent> _applying;
    std::array<ButtonState, ButtonCount> _buttons{};
    std::array<ButtonState, 5> _keys{};
    glm::vec2 _position{0.0f};
    glm::vec2 _previousPosition{0.0f};
    glm::vec2 _delta{0.0f};
    // A release that arrives in the same frame as its press is held back one
    // frame so the press is seen at all.
    bool _deferRelease[ButtonCount]{};
};

// Something that feeds the Input system once per frame: the SDL backend, the
// scripted pointer of tests and the robot player.
class InputSource
{
public:
    virtual ~InputSource() = default;
    virtual void Poll(Input& input, int frame) = 0;
};
} // namespace Engine
