/*
 * Turns the UI system's safe area into anchors on the object's own RectTransform, refitting when
 * the screen size or area differs from the last one applied.
 */
#include "game/ui/framework/SafeArea.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Module::Ui
{
void SafeArea::Describe(Engine::TypeBuilder<SafeArea>& type)
{
    // The engine's own SafeArea keeps the plain name.
    type.Name("ScreenSafeArea");
}

void SafeArea::OnCreate()
{
    // Only this call warns: without a rectangle nothing is stored, so Update may retry every
    // frame.
    Fit(true);
}

void SafeArea::Update()
{
    const Engine::UiSystem& ui = Engine::UiSystem::Of(GetEngine());
    if (ui.screenSize != _screen || !(ui.SafeArea() == _safeArea))
        Fit(false);
}

void SafeArea::Fit(bool warnWithoutRect)
{
    Engine::RectTransform* rect = GetSceneObject().GetComponent<Engine::RectTransform>();
    if (!rect)
    {
        if (warnWithoutRect)
            Engine::Log::Warning("[Module.Ui] SafeArea on '{}' has no RectTransform to fit",
                                 GetSceneObject().GetName());
        return;
    }
    const Engine::UiSystem& ui = Engine::UiSystem::Of(GetEngine());
    const glm::vec2 screen = ui.screenSize;
    // Avoids dividing by zero; the stored size stays unchanged, so Update fits once a real size
    // arrives.
    if (screen.x <= 0.0f || screen.y <= 0.0f)
        return;
    _screen = screen;
    _safeArea = ui.SafeArea();
    // Anchors are fractions of the screen: on a width of 1000, an area from 50 to 950 gives 0.05
    // and 0.95.
    rect->anchorMin = _safeArea.Min() / screen;
    rect->anchorMax = _safeArea.Max() / screen;
}
} // namespace Module::Ui
