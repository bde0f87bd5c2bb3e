#pragma once

#include <glm/vec3.hpp>

namespace Engine
{
class Camera;
class Canvas;
} // namespace Engine

namespace UI::Utils
{
// Carries positions between the 3D view and a canvas, for widgets that sit
// over world objects (damage labels, markers).
class TransformPositionExtensions
{
public:
    // The world position seen by gameCamera, as canvas units from the canvas
    // centre (z = 0).
    static glm::vec3 WorldToUiPosition(glm::vec3 position, const Engine::Camera& gameCamera,
                                       const Engine::Canvas& canvas);
    // The inverse: the viewport point of a UI position in uiCamera, turned
    // back into a world point by gameCamera.
    static glm::vec3 UiToWorldPosition(glm::vec3 position, const Engine::Camera& uiCamera,
                                       const Engine::Camera& gameCamera);
};
} // namespace UI::Utils
