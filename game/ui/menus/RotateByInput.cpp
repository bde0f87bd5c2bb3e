/*
 * Turns the target with the finger and brings it back afterwards. Start remembers the target's
 * local angles, each drag event adds a small turn, and lifting the finger starts a tween to the
 * remembered angles. A new touch or the component's destruction kills that tween.
 */
#include "game/ui/menus/RotateByInput.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/InputHandler.h"

#include <glm/gtc/quaternion.hpp>

namespace UI
{
void RotateByInput::Describe(Engine::TypeBuilder<RotateByInput>& type)
{
    type.Name("RotateByInput")
        .Field("target", &RotateByInput::target)
        .Field("speed", &RotateByInput::speed)
        .Field("resetRotation", &RotateByInput::resetRotation);
}

void RotateByInput::Start()
{
    if (Engine::SceneObject* turned = target.Get())
        _startRotation = turned->GetTransform().GetLocalEulerAngles();
}

void RotateByInput::OnDestroy()
{
    _resetTween.Kill();
}

void RotateByInput::OnDrag(const Engine::PointerEvent&)
{
    Engine::SceneObject* turned = target.Get();
    const Controls::InputHandler* input = Controls::InputHandler::Instance.Get();
    if (!turned || !input)
        return;
    // The movement comes from InputHandler, not from the pointer event. An x of 50 at speed 0.4
    // gives a yaw of 20 degrees.
    const glm::vec3 move = input->Direction();
    Engine::Transform& transform = turned->GetTransform();
    // Sideways about the model's own up, up and down about the world's right.
    const glm::quat yaw = glm::angleAxis(glm::radians(move.x * speed), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat pitch = glm::angleAxis(glm::radians(move.y * speed), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat world = transform.GetRotation();
    // The side of the product picks the axes: yaw on the right turns in the model's own space,
    // pitch on the left in world space. Swapping them would swap the spaces.
    transform.SetRotation(pitch * (world * yaw));
}

void RotateByInput::OnPointerDown(const Engine::PointerEvent&)
{
    // Otherwise the return tween and the drag would both write the rotation.
    _resetTween.Kill();
}

void RotateByInput::OnPointerUp(const Engine::PointerEvent&)
{
    Engine::SceneObject* turned = target.Get();
    if (!resetRotation || !turned)
        return;
    _resetTween = GetEngine()
                      .Tweens()
                      .LocalRotate(turned->GetTransform(), _startRotation, ResetDuration)
                      .SetClock(Engine::TweenClock::Real);
}
} // namespace UI
