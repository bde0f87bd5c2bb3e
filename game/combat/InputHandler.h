#pragma once

#include "game/common/SceneSingleton.h"

#include <glm/vec3.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
class Input;
} // namespace Engine

namespace Controls
{
// Samples the primary pointer once a frame and publishes how far it moved:
// since the press began (delta) and since the last frame (direction), both in
// pixels, and since the last frame as a share of the screen's height
// (autoDirection, which turns the view the same on any window).
class InputHandler : public Helpers::SceneSingleton<InputHandler>
{
public:
    static void Describe(Engine::TypeBuilder<InputHandler>& type);

    glm::vec3 delta{0.0f};
    glm::vec3 direction{0.0f};
    glm::vec3 autoDirection{0.0f};
    // A finger landing somewhere else (or a window regaining focus) reports
    // a jump in one frame; such frames keep the previous autoDirection. A
    // jump is a frame that moves more than maxDisplacement and far more than
    // the frame before: a quick real swipe speeds up over frames.
    bool avoidLargeDisplacements = true;
    // How many times the previous frame's movement a jump at least is.
    static constexpr float JumpGrowth = 4.0f;

    bool InputOn() const { return _inputOn; }
    glm::vec3 AutoDirection() const { return autoDirection; }
    glm::vec3 Direction() const { return direction; }
    glm::vec3 Delta() const { return delta; }

    // Whether sampling is on; the game controller turns it on with the level.
    bool IsSampling() const { return _enabled; }
    void Toggle(bool enable) { _enabled = enable; }

    void Update() override;

private:
    bool CanGetAutoInput(float moveX) const;

    glm::vec3 _startDeltaPos{0.0f};
    glm::vec3 _startDirectionPos{0.0f};
    bool _enabled = false;
    bool _inputOn = false;
    // In screen heights per frame.
    float _maxDisplacement = 0.2f;
    float _lastMoveX = 0.0f;
    Engine::Input* _input = nullptr;
};
} // namespace Controls
