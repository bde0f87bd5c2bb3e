/*
 * Converts positions between world and UI by going through viewport coordinates, the form that
 * both directions share.
 */
#include "game/common/TransformPositionExtensions.h"

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"

namespace UI::Utils
{
glm::vec3 TransformPositionExtensions::WorldToUiPosition(glm::vec3 position, const Engine::Camera& gameCamera,
                                                         const Engine::Canvas& canvas)
{
    const glm::vec3 viewport = gameCamera.WorldToViewportPoint(position);
    const glm::vec2 size = canvas.GetSize();
    // Moves the origin from the viewport's corner to the canvas centre: with a width of 800, a
    // viewport x of 0.75 gives 600 - 400 = 200.
    return {viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f, 0.0f};
}

glm::vec3 TransformPositionExtensions::UiToWorldPosition(glm::vec3 position, const Engine::Camera& uiCamera,
                                                         const Engine::Camera& gameCamera)
{
    return gameCamera.ViewportToWorldPoint(uiCamera.WorldToViewportPoint(position));
}
} // namespace UI::Utils
