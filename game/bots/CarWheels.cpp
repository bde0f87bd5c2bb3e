/*
 * Turns the distance moved along the forward axis each frame into one shared wheel angle, kept
 * within a full turn.
 */
#include "game/bots/CarWheels.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Math.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

namespace Gameplay
{
void CarWheels::Describe(Engine::TypeBuilder<CarWheels>& type)
{
    type.Name("CarWheels").Field("wheels", &CarWheels::wheels).Field("radius", &CarWheels::radius);
}

void CarWheels::Start()
{
    // Without this the first frame would count the distance from the world origin.
    _lastPosition = GetTransform().GetPosition();
}

void CarWheels::LateUpdate()
{
    const Engine::Transform& transform = GetTransform();
    const glm::vec3 position = transform.GetPosition();
    // The dot product is signed, so reversing turns the wheels back and sideways movement adds
    // nothing. With a radius of 0.35, moving 0.35 forward adds one radian, about 57.3 degrees.
    const float travelled = glm::dot(position - _lastPosition, transform.Forward());
    _lastPosition = position;
    if (travelled == 0.0f || radius <= 0.0f)
        return;
    // Positive pitch turns forward down: the top of a wheel rolling forward.
    _angle = Engine::Math::Repeat(_angle + glm::degrees(travelled / radius), 360.0f);
    // The angles are set outright, replacing any other local rotation of the hub.
    for (const auto& wheel : wheels)
        if (Engine::SceneObject* hub = wheel.Get())
            hub->GetTransform().SetLocalEulerAngles({_angle, 0.0f, 0.0f});
}
} // namespace Gameplay
