#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Gameplay
{
// Rolls a vehicle's wheels by the distance its object moved along its own
// forward axis since the last frame, so they turn while it drives and stand
// still while it is parked.
class CarWheels : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<CarWheels>& type);

    // The wheel hubs, turned about their local x axis.
    std::vector<Engine::Ref<Engine::SceneObject>> wheels;
    float radius = 0.35f; // metres

    void Start() override;
    void LateUpdate() override;

    float Angle() const { return _angle; }

private:
    glm::vec3 _lastPosition{0.0f};
    float _angle = 0.0f;
};
} // namespace Gameplay
