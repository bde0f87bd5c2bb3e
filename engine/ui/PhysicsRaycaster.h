#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
class Camera;
class SceneObject;

// Lets the event system send pointer events to objects in the world: where no
// UI widget is under the pointer, a ray from the camera through the pointer
// picks the nearest solid collider, and that collider's object (or the first
// parent with a pointer handler) gets the press, release and click. Only the
// raycaster enabled last is used.
class PhysicsRaycaster final : public Component
{
public:
    static void Describe(TypeBuilder<PhysicsRaycaster>& type);

    // The camera the rays start from; none means the main camera.
    Ref<Camera> eventCamera;
    float maxDistance = 200.0f;

    void OnEnable() override;
    void OnDisable() override;

    // The object of the collider under a screen point, or nullptr.
    SceneObject* Raycast(glm::vec2 screenPoint) const;
};
} // namespace Engine
