#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvent.h"

#include <glm/vec3.hpp>

namespace Engine
{
class Transform;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace UI
{
// Lets the player turn the weapon preview by dragging on its widget, and,
// when asked, turns it back once the finger lifts.
class RotateByInput : public Engine::Component, public Engine::PointerHandler
{
public:
    static constexpr float ResetDuration = 0.5f;

    static void Describe(Engine::TypeBuilder<RotateByInput>& type);

    Engine::Ref<Engine::SceneObject> target;
    // Degrees per pixel of finger movement in one drag event.
    float speed = 0.4f;
    bool resetRotation = true;

    void Start() override;
    void OnDestroy() override;
    void OnDrag(const Engine::PointerEvent& event) override;
    void OnPointerDown(const Engine::PointerEvent& event) override;
    void OnPointerUp(const Engine::PointerEvent& event) override;

    bool Returning() const { return _resetTween.IsActive(); }

private:
    Engine::Tween _resetTween;
    glm::vec3 _startRotation{0.0f};
};
} // namespace UI
