#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Entities
{
// A body that aims: it carries the weapon holder and the IK aim target whose
// yaw follows the view (the player's) or turns to a target (an armed bot's),
// so that arms and weapon turn with it.
class Character : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<Character>& type);

    Engine::Ref<Engine::SceneObject> weaponHolder;
    Engine::Ref<Engine::SceneObject> targetIK;
    // Local yaw of targetIK as the engine reads it back, in [0, 360).
    glm::vec2 rotationLimits{0.0f, 360.0f};

    void OnCreate() override;

    // Yaw of the aim target = its start yaw + deltaRotation.y, within the limits.
    void RotateIK(glm::vec3 deltaRotation);
    // RotateIK, then takes the result as the new start.
    void StartRotateIK(glm::vec3 deltaRotation);
    void LookAtIK(const Engine::SceneObject& target);

private:
    glm::quat ClampedRotation() const;

    glm::vec3 _startRotation{0.0f};
};
} // namespace Entities
