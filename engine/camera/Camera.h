#pragma once

#include "engine/camera/Ray.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
template <typename E> struct EnumBuilder;

// A base camera draws the scene; an overlay camera is drawn on top of the
// base camera whose stack lists it (the UI camera over the main camera).
enum class CameraRenderType
{
    Base,
    Overlay,
};
void Describe(EnumBuilder<CameraRenderType>& type);

// A perspective camera looking along its object's +z. Viewport points run
// from (0, 0) bottom left to (1, 1) top right, with z the distance in front
// of the camera; screen points are the same in pixels of the render target.
class Camera : public Component
{
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int cullingMask = -1; // layers drawn, one bit per layer
    CameraRenderType renderType = CameraRenderType::Base;
    // Overlay cameras drawn after this one, first to last.
    std::vector<Ref<Camera>> cameraStack;

    static void Describe(TypeBuilder<Camera>& type);

    // The enabled camera tagged "MainCamera" in the active scenes, or nullptr.
    static Camera* Main(Engine& engine);

    // Size of the render target in pixels; the camera system keeps it current.
    void SetTargetSize(int width, int height);
    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }
    float Aspect() const { return static_cast<float>(_pixelWidth) / static_cast<float>(_pixelHeight); }

    // World to camera space (left-handed, +z ahead) and camera space to clip space.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
    // From the near plane through the point, away from the camera.
    Ray ViewportPointToRay(glm::vec3 viewport) const;
    Ray ScreenPointToRay(glm::vec3 screen) const;

    // Puts an overlay camera into the stack (at the front unless told otherwise);
    // a camera already there is moved, not listed twice.
    void AddToStack(Camera& overlay, bool atFront = true);
    void RemoveFromStack(const Camera& overlay);

    void OnEnable() override;
    void OnDisable() override;

private:
    int _pixelWidth = 1280;
    int _pixelHeight = 720;
};
} // namespace Engine
