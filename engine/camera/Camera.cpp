/*
 * Converts between world, viewport and screen points and builds the matrices the renderer uses.
 * Every conversion works in camera space, where the object's position is the origin and z is the
 * distance ahead; the screen versions only scale by the target size and pass through the viewport
 * ones. Enabling a camera registers it with the camera system, which then supplies that size.
 */
#include "engine/camera/Camera.h"

#include "engine/camera/CameraSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine
{
void Describe(EnumBuilder<CameraRenderType>& type)
{
    type.Name("CameraRenderType")
        .Value("Base", CameraRenderType::Base)
        .Value("Overlay", CameraRenderType::Overlay);
}

void Camera::Describe(TypeBuilder<Camera>& type)
{
    type.Name("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("renderType", &Camera::renderType)
        .Field("cameraStack", &Camera::cameraStack);
}

// Only the one object the tag search returns is considered: if its camera is missing or disabled
// the result is nullptr, even if another tagged object has a usable one.
Camera* Camera::Main(Engine& engine)
{
    SceneObject* object = engine.Scenes().FindWithTag(MainCameraTag);
    if (!object)
        return nullptr;
    Camera* camera = object->GetComponent<Camera>();
    return camera && camera->IsActiveAndEnabled() ? camera : nullptr;
}

void Camera::SetTargetSize(int width, int height)
{
    // Aspect divides by the height, so a zero size, such as a minimised window may give, must not
    // be stored.
    if (width <= 0 || height <= 0)
    {
        Log::Warning("Camera: render target size {}x{} is not positive; keeping {}x{}", width, height,
                     _pixelWidth, _pixelHeight);
        return;
    }
    _pixelWidth = width;
    _pixelHeight = height;
}

glm::mat4 Camera::ViewMatrix() const
{
    const Transform& transform = GetTransform();
    glm::mat4 rotation = glm::mat4_cast(glm::conjugate(transform.GetRotation()));
    // The inverse of the object's placement: translate multiplies on the right, so a point is
    // first moved by the negated position and then turned by the inverse rotation. The object's
    // scale plays no part.
    return glm::translate(rotation, -transform.GetPosition());
}

glm::mat4 Camera::ProjectionMatrix() const
{
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps the depth range from collapsing, which would divide by zero in the projection: a near
    // plane of 0.3 with a far plane of 0.1 gives a far plane of 0.301.
    float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearPlane, farPlane);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const
{
    glm::vec3 local = glm::conjugate(GetTransform().GetRotation()) * (world - GetTransform().GetPosition());
    float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    float halfWidth = halfHeight * Aspect();
    // On the camera plane there is no projection; report the centre rather than dividing by zero.
    if (std::fabs(local.z) < 1e-6f)
        return {0.5f, 0.5f, local.z};
    // With a 90 degree field of view halfHeight is 1, so a point 5 up and 10 ahead gives y = 0.5
    // and a viewport y of 0.75. Behind the camera z is negative and x and y come out mirrored, so
    // callers must check z before using them.
    float x = local.x / (local.z * halfWidth);
    float y = local.y / (local.z * halfHeight);
    return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const
{
    // The half extents grow with the distance, so a point with z = 0 lands on the camera's own
    // position whatever its x and y.
    float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * viewport.z;
    float halfWidth = halfHeight * Aspect();
    glm::vec3 local((viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight,
                    viewport.z);
    return GetTransform().GetPosition() + GetTransform().GetRotation() * local;
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const
{
    return {screen.x / static_cast<float>(_pixelWidth), screen.y / static_cast<float>(_pixelHeight),
            screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) const
{
    return {viewport.x * static_cast<float>(_pixelWidth), viewport.y * static_cast<float>(_pixelHeight),
            viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(glm::vec3 viewport) const
{
    // Two points at the same x and y, one unit of depth apart, give the direction; the z passed in
    // is ignored.
    glm::vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    glm::vec3 onFar = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return Ray{onNear, glm::normalize(onFar - onNear)};
}

Ray Camera::ScreenPointToRay(glm::vec3 screen) const
{
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::AddToStack(Camera& overlay, bool atFront)
{
    if (&overlay == this)
    {
        Log::Warning("Camera '{}': a camera cannot be stacked over itself", GetSceneObject().GetName());
        return;
    }
    // Removing first is what turns a second add into a move, and it must precede the insert below,
    // since erasing invalidates the vector's iterators.
    RemoveFromStack(overlay);
    if (overlay.renderType != CameraRenderType::Overlay)
        overlay.renderType = CameraRenderType::Overlay;
    cameraStack.insert(atFront ? cameraStack.begin() : cameraStack.end(), Ref<Camera>(&overlay));
}

void Camera::RemoveFromStack(const Camera& overlay)
{
    // Matching is by id, and an overlay that is not in the stack leaves it unchanged. The camera's
    // render type stays Overlay after removal.
    std::erase_if(cameraStack, [&](const Ref<Camera>& entry) { return entry.Id() == overlay.Id(); });
}

void Camera::OnEnable()
{
    CameraSystem::Of(GetEngine()).Add(*this);
}
void Camera::OnDisable()
{
    CameraSystem::Of(GetEngine()).Remove(*this);
}
} // namespace Engine
