/*
 * Turns the aim target's local yaw and holds it within the limits. OnCreate reads the start
 * rotation that RotateIK measures from, and StartRotateIK moves that start to the result. LookAtIK
 * turns the target directly, with neither limits nor a change of the start.
 */
#include "game/combat/Character.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Entities
{
void Character::Describe(Engine::TypeBuilder<Character>& type)
{
    type.Name("Character")
        .Field("weaponHolder", &Character::weaponHolder)
        .Field("targetIK", &Character::targetIK)
        .Field("rotationLimits", &Character::rotationLimits);
}

void Character::OnCreate()
{
    if (Engine::SceneObject* ik = targetIK.Get())
        _startRotation = ik->GetTransform().GetLocalEulerAngles();
}

void Character::RotateIK(glm::vec3 deltaRotation)
{
    Engine::SceneObject* ik = targetIK.Get();
    if (!ik)
        return;
    Engine::Transform& transform = ik->GetTransform();
    const glm::vec3 euler = transform.GetLocalEulerAngles();
    // Measured from the start yaw and not the current one, so repeated calls do not add up: start
    // 90 with a delta of 20 gives 110 each time.
    transform.SetLocalRotation(Engine::Math::Euler(euler.x, _startRotation.y + deltaRotation.y, euler.z));
    // Written first and clamped after, since the limits apply to the yaw as read back: start 10
    // with a delta of -30 gives -20, read as 340.
    transform.SetLocalRotation(ClampedRotation());
}

void Character::StartRotateIK(glm::vec3 deltaRotation)
{
    RotateIK(deltaRotation);
    if (Engine::SceneObject* ik = targetIK.Get())
        _startRotation = ik->GetTransform().GetLocalEulerAngles();
}

void Character::LookAtIK(const Engine::SceneObject& target)
{
    Engine::SceneObject* ik = targetIK.Get();
    if (!ik)
    {
        Engine::Log::Warning("Character '{}': no IK target to aim", GetName());
        return;
    }
    ik->GetTransform().LookAt(target.GetTransform());
}

// The yaw is compared as read back, in [0, 360): limits are written in that
// range too, and a window across 0 cannot be expressed.
glm::quat Character::ClampedRotation() const
{
    // Dereferenced without a test; the caller must have found targetIK alive.
    const glm::vec3 euler = targetIK->GetTransform().GetLocalEulerAngles();
    float yaw = euler.y;
    if (yaw < rotationLimits.x)
        yaw = rotationLimits.x;
    else if (yaw > rotationLimits.y)
        yaw = rotationLimits.y;
    return Engine::Math::Euler(euler.x, yaw, euler.z);
}
} // namespace Entities
