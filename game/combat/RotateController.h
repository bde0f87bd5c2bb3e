#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Entities
{
class Character;
}

namespace Controls
{
// Turns the view pivot from the finger's movement: it builds a target
// orientation, keeps it inside the level's aiming window and eases the pivot
// there (or, with the scope on, snaps to it while the finger is down). The
// HUD's edge drag areas turn it too. The stored sensitivity step sets the speed.
class RotateController : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<RotateController>& type);

    Engine::Ref<Engine::SceneObject> target;
    // Degrees of turn per screen height dragged, before the mode factor (2
    // unscoped, 0.5 scoped: the zoom's ratio). Turning by the screen's
    // height keeps the feel on any window size and aspect.
    float rotationSpeed = 1.5f;
    float stability = 5.0f;
    glm::vec2 verticalLimits{-5.0f, 35.0f};
    glm::vec2 horizontalLimits{170.0f, 230.0f};
    // Degrees per second while an edge area is held.
    float draggingSpeed = 1.5f;

    int Sensivity() const { return _sensivity; }
    glm::vec2 SensivityLimits() const { return _sensivityLimits; }
    bool IsRotating() const { return _isEnabled; }
    bool InertiaOn() const { return _inertiaOn; }
    // What a drag of one screen height turns the view now, in degrees.
    float DegreesPerScreenHeight() const;
    // The same for one pixel of a screen `screenHeight` pixels high.
    float DegreesPerPixel(float screenHeight) const;

    void Initialize(Entities::Character& character);
    void LookAt(glm::vec3 point);
    void UpdateLimits(glm::vec2 horizontal, glm::vec2 vertical);
    void Toggle(bool enable) { _isEnabled = enable; }
    void ToggleInertia(bool activate) { _inertiaOn = activate; }
    // Callers keep the step inside SensivityLimits; beyond them the speed extrapolates.
    int ChangeSensivity(int increment);

    // The angle in [-180, 180]; both ends come back unchanged.
    static float NormalizeAngle(float angle);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Rotate(float dt);
    void DragInDirection(float direction, float dt);
    void SetSpeed();
    void UpdateSpeed();
    glm::quat ClampedRotation() const;
    glm::vec3 DeltaRotation() const;
    void SaveSensivity();
    void LoadSaves();
    void OnSwitchScope(bool on);

    bool _isEnabled = false;
    bool _inertiaOn = true;
    glm::vec3 _startRotation{0.0f};
    glm::quat _targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int _sensivity = 0;
    Engine::Ref<Entities::Character> _character;
    glm::vec2 _speedLimits{30.0f, 130.0f};
    glm::vec2 _sensivityLimits{-4.0f, 4.0f};
    bool _subscribed = false;
};
} // namespace Controls
