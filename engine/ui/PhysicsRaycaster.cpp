/*
 * Registers itself in the shared UiSystem while enabled, and turns a screen point into the object
 * whose collider a camera ray hits.
 */
#include "engine/ui/PhysicsRaycaster.h"

#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiSystem.h"

namespace Engine
{
void PhysicsRaycaster::OnEnable()
{
    UiSystem::Of(GetEngine()).physicsRaycaster = this;
}

void PhysicsRaycaster::OnDisable()
{
    UiSystem& ui = UiSystem::Of(GetEngine());
    // Another raycaster may have registered since; its entry must stay.
    if (ui.physicsRaycaster.Get() == this)
        ui.physicsRaycaster.Reset();
}

SceneObject* PhysicsRaycaster::Raycast(glm::vec2 screenPoint) const
{
    const Camera* camera = eventCamera ? eventCamera.Get() : Camera::Main(GetEngine());
    // An assigned camera that is inactive gives no hit; the main camera does not step in.
    if (!camera || !camera->IsActiveAndEnabled())
        return nullptr;
    const Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, maxDistance, LayerMask::All(), hit) || !hit.collider)
        return nullptr;
    return &hit.collider->GetSceneObject();
}
} // namespace Engine
