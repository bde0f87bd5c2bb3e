/*
 * Turns the safe area in pixels into anchor fractions of the screen, and leaves the RectTransform
 * alone while the area equals the one last applied.
 */
#include "engine/ui/SafeArea.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine
{
void SafeArea::Apply()
{
    RectTransform* rect = GetSceneObject().GetComponent<RectTransform>();
    if (!rect)
        return;
    UiSystem& ui = UiSystem::Of(GetEngine());
    const Rect area = ui.SafeArea();
    if (_hasApplied && area == _applied)
        return;
    const glm::vec2 screen = ui.screenSize;
    if (screen.x <= 0.0f || screen.y <= 0.0f)
        return;
    // On a 720 x 1280 screen, an area from (0, 64) to (720, 1280) gives anchors (0, 0.05) and (1,
    // 1).
    rect->anchorMin = area.Min() / screen;
    rect->anchorMax = area.Max() / screen;
    rect->anchoredPosition = {0.0f, 0.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    _applied = area;
    _hasApplied = true;
}
} // namespace Engine
