/*
 * Turns a view pivot from swipes and an on-screen drag direction, and passes the resulting turn on
 * to the character. Initialize must run first: it takes the pivot's pose as the start and derives
 * the speed from the stored sensitivity. Each unpaused frame then changes _targetRotation, the
 * wanted view, and moves the pivot towards it. The scope signal flips _inertiaOn, which selects
 * both the speed and whether the pivot glides or snaps.
 */
#include "game/combat/RotateController.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/Character.h"
#include "game/combat/InputHandler.h"
#include "game/combat/ScopeController.h"
#include "game/progression/ProgressStore.h"
#include "game/progression/SaveKeys.h"
#include "game/ui/widgets/DragAreaHolder.h"

namespace Controls
{
namespace
{
float ClampTo(float value, glm::vec2 limits)
{
    if (value < limits.x)
        return limits.x;
    if (value > limits.y)
        return limits.y;
    return value;
}
} // namespace

void RotateController::Describe(Engine::TypeBuilder<RotateController>& type)
{
    type.Name("RotateController")
        .Field("target", &RotateController::target)
        .Field("rotationSpeed", &RotateController::rotationSpeed)
        .Field("stability", &RotateController::stability)
        .Field("verticalLimits", &RotateController::verticalLimits)
        .Field("horizontalLimits", &RotateController::horizontalLimits)
        .Field("draggingSpeed", &RotateController::draggingSpeed)
        .Field("sensivityLimits", &RotateController::_sensivityLimits);
}

void RotateController::Initialize(Entities::Character& character)
{
    _character = &character;
    _inertiaOn = true;
    if (Engine::SceneObject* pivot = target.Get())
    {
        _startRotation = pivot->GetTransform().GetEulerAngles();
        _targetRotation = pivot->GetTransform().GetLocalRotation();
    }
    else
    {
        Engine::Log::Warning("RotateController '{}': no view pivot to turn", GetName());
    }
    // The sensitivity has to be loaded before SetSpeed, which computes the speed from it.
    LoadSaves();
    SetSpeed();
}

void RotateController::LookAt(glm::vec3 point)
{
    Engine::SceneObject* pivot = target.Get();
    if (!pivot)
        return;
    Engine::Transform& transform = pivot->GetTransform();
    transform.SetRotation(Engine::Math::LookRotation(point - transform.GetPosition(), Engine::Math::Up));
    // Both references move with the pivot. With the old _targetRotation, the next Rotate would
    // pull the view back to where it was; the new _startRotation makes the character's turn count
    // from this pose.
    _startRotation = transform.GetEulerAngles();
    _targetRotation = transform.GetLocalRotation();
}

// The view is not moved here; the new limits take effect at the next clamp in Rotate.
void RotateController::UpdateLimits(glm::vec2 horizontal, glm::vec2 vertical)
{
    horizontalLimits = horizontal;
    verticalLimits = vertical;
}

int RotateController::ChangeSensivity(int increment)
{
    _sensivity += increment;
    UpdateSpeed();
    SaveSensivity();
    return _sensivity;
}

// Brings an angle into -180 to 180 by whole turns: 350 becomes -10 and -190 becomes 170. Both end
// values are left as they are.
float RotateController::NormalizeAngle(float angle)
{
    while (angle > 180.0f)
        angle -= 360.0f;
    while (angle < -180.0f)
        angle += 360.0f;
    return angle;
}

void RotateController::Start()
{
    if (_subscribed)
        return;
    _subscribed = true;
    ScopeController::SwitchScope.Subscribe(this, &RotateController::OnSwitchScope);
}

void RotateController::OnDestroy()
{
    if (!_subscribed)
        return;
    _subscribed = false;
    ScopeController::SwitchScope.Unsubscribe(this, &RotateController::OnSwitchScope);
}

void RotateController::Update()
{
    if (!_isEnabled || !target)
        return;
    const float dt = GetTime().deltaTime;
    // Paused: a drag over the pause screen must not aim.
    if (dt <= 0.0f)
        return;
    Rotate(dt);
    if (const UI::DragAreaHolder* holder = UI::DragAreaHolder::Instance.Get())
        DragInDirection(holder->direction, dt);
    // Comes after Rotate, so the character gets this frame's pivot angles and not the last
    // frame's.
    if (Entities::Character* character = _character.Get())
        character->RotateIK(DeltaRotation());
}

// Needs a target; Update has already returned when there is none.
void RotateController::Rotate(float dt)
{
    const InputHandler* input = InputHandler::Instance.Get();
    // The turn is by the distance dragged (in screen heights), not by time:
    // the same swipe turns as far at 30 frames a second as at 60.
    const glm::vec3 moved = input ? input->AutoDirection() : glm::vec3(0.0f);
    const float perScreen = DegreesPerScreenHeight();
    const float pitch = -perScreen * moved.y;
    const float yaw = perScreen * moved.x;

    _targetRotation = _targetRotation * Engine::Math::Euler(pitch, yaw, 0.0f);
    // Composing about the target's own axes slowly builds up roll; drop it.
    const glm::vec3 euler = Engine::Math::ToEuler(_targetRotation);
    _targetRotation = Engine::Math::Euler(euler.x, euler.y, 0.0f);
    // The clamped value is stored back, so swiping on past a limit builds up no excess and a swipe
    // the other way turns the view at once.
    _targetRotation = ClampedRotation();

    Engine::Transform& pivot = target->GetTransform();
    // With inertia the pivot covers a share of the remaining turn each frame: a stability of 10
    // and a dt of 0.02 give a fifth, so it goes on gliding after the release. Without inertia it
    // takes the target directly, and only while the pointer is pressed.
    if (_inertiaOn)
        pivot.SetLocalRotation(
            Engine::Math::Nlerp(pivot.GetLocalRotation(), _targetRotation, stability * dt));
    else if (input && input->InputOn())
        pivot.SetLocalRotation(_targetRotation);
}

// At a rotationSpeed of 60, a swipe of a tenth of the screen's height turns 12 degrees with
// inertia and 3 with the scope on.
float RotateController::DegreesPerScreenHeight() const
{
    return rotationSpeed * (_inertiaOn ? 2.0f : 0.5f);
}

float RotateController::DegreesPerPixel(float screenHeight) const
{
    return screenHeight > 0.0f ? DegreesPerScreenHeight() / screenHeight : 0.0f;
}

// Runs after Rotate has moved the pivot, so this turn is clamped and shown by a later Rotate.
// Unlike a swipe it is a rate, hence the dt.
void RotateController::DragInDirection(float direction, float dt)
{
    if (direction == 0.0f)
        return;
    const float speed = _inertiaOn ? draggingSpeed : draggingSpeed * 0.5f;
    _targetRotation = _targetRotation * Engine::Math::Euler(0.0f, direction * speed * dt, 0.0f);
}

// Reads rotationSpeed as the configured middle value, which UpdateSpeed then overwrites. It is
// meant to run once, since a second call would take the adjusted speed for the configured one.
void RotateController::SetSpeed()
{
    const float configured = rotationSpeed;
    _speedLimits = {configured - 0.5f * configured, configured + 0.5f * configured};
    UpdateSpeed();
}

// Maps the sensitivity linearly onto the speed range. A configured speed of 8 gives a range of 4
// to 12; with sensitivity limits of 1 and 11, a sensitivity of 6 has a share of 0.5 and yields 8
// again.
void RotateController::UpdateSpeed()
{
    const float steps = _sensivityLimits.y - _sensivityLimits.x;
    if (steps == 0.0f)
    {
        Engine::Log::Warning("RotateController '{}': sensitivity limits are one step; speed kept", GetName());
        return;
    }
    const float share = (static_cast<float>(_sensivity) - _sensivityLimits.x) / steps;
    rotationSpeed = _speedLimits.x + share * (_speedLimits.y - _speedLimits.x);
}

glm::quat RotateController::ClampedRotation() const
{
    const glm::vec3 euler = Engine::Math::ToEuler(_targetRotation);
    // Normalised before the clamp because the limits may be signed: with limits of -30 and 30, an
    // angle of 350 counts as -10 and stays, where the raw value would be cut to 30.
    const float pitch = ClampTo(NormalizeAngle(euler.x), verticalLimits);
    const float yaw = ClampTo(NormalizeAngle(euler.y), horizontalLimits);
    return Engine::Math::Euler(pitch, yaw, 0.0f);
}

glm::vec3 RotateController::DeltaRotation() const
{
    return target->GetTransform().GetEulerAngles() - _startRotation;
}

void RotateController::SaveSensivity()
{
    ProgressStore::Of(*this).Save(StaticData::SaveKeys::MoveSensivity, _sensivity);
}

void RotateController::LoadSaves()
{
    _sensivity = ProgressStore::Of(*this).Load(StaticData::SaveKeys::MoveSensivity, _sensivity);
}

void RotateController::OnSwitchScope(bool on)
{
    // Only the mode changes here; _targetRotation is kept, so aiming goes on from the same wanted
    // view.
    _inertiaOn = !on;
}
} // namespace Controls
