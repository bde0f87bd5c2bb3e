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
// since the press began (delta), since the last frame (direction) and as the
// engine's movement axes report it (autoDirection, which turns the view).
class InputHandler : public Helpers::SceneSingleton<InputHandler>
{
public:
    static void Describe(Engine::TypeBuilder<InputHandler>& type);

    glm::vec3 delta{0.0f};
    glm::vec3 direction{0.0f};
    glm::vec3 autoDirection{0.0f};
    // A finger landing after a jump (or a window regaining focus) can report a
    // huge one-frame movement; such frames keep the previous autoDirection.
    bool avoidLargeDisplacements = true;

    bool InputOn() const { return _inputOn; }
    glm::vec3 AutoDirection() const { return autoDirection; }
    glm::vec3 Direction() const { return direction; }
    glm::vec3 Delta() const { return delta; }

    // Whether sampling is on; the game controller turns it on with the level.
    bool IsSampling() const { return _enabled; }
    void Toggle(bool enable) { _enabled = enable; }

    void Update() override;

private:
    bool CanGetAutoInput(float mouseX) const;

    glm::vec3 _startDeltaPos{0.0f};
    glm::vec3 _startDirectionPos{0.0f};
    bool _enabled = false;
    bool _inputOn = false;
    float _maxDisplacement = 5.0f;
    Engine::Input* _input = nullptr;
};
} // namespace Controls
