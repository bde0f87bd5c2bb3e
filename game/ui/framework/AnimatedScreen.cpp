/*
 * Adds button handling and stacking order to the base view's show and hide sequence. The sort
 * setters only store values; ApplySortableSettings must follow before the transform and canvas
 * change.
 */
#include "game/ui/framework/AnimatedScreen.h"

#include "engine/content/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/framework/AnimationKeys.h"

namespace Module::Ui
{
void AnimatedScreen::Describe(Engine::TypeBuilder<AnimatedScreen>& type)
{
    type.Name("AnimatedScreen").Base<AnimatedView>();
}

std::string_view AnimatedScreen::ShowKey() const
{
    return AnimationKeys::Screen::Show;
}

std::string_view AnimatedScreen::HideKey() const
{
    return AnimationKeys::Screen::Hide;
}

void AnimatedScreen::Show()
{
    // When the base cannot animate, it finishes the whole show inside this call, so show-end
    // listeners run before the buttons are initialized.
    AnimatedView::Show();
    InitializeButtons();
}

void AnimatedScreen::Hide()
{
    // Must come first, since the base may finish hiding and run the end callbacks before it
    // returns. HideImmediately does not pass through here.
    DeinitializeButtons();
    AnimatedView::Hide();
}

void AnimatedScreen::SetData(std::any value)
{
    AnimatedView::SetData(std::move(value));
}

void AnimatedScreen::Initialize()
{
    AnimatedView::Initialize();
}

void AnimatedScreen::Deinitialize()
{
    AnimatedView::Deinitialize();
}

void AnimatedScreen::ApplySortableSettings()
{
    Engine::Transform& transform = GetTransform();
    // Only z is replaced; x and y keep their current values.
    glm::vec3 position = transform.GetPosition();
    position.z = _positionZ;
    transform.SetPosition(position);
    if (!mainCanvas)
        return;
    mainCanvas->sortingOrder = _sortingOrder;
    // The UI system sorts its canvases when one registers; registering again
    // is how a live canvas gets its new place in the drawing order.
    if (mainCanvas->IsActiveAndEnabled())
        Engine::UiSystem::Of(GetEngine()).Register(*mainCanvas);
}

Engine::RectTransform* AnimatedScreen::Rect()
{
    // A failed search is not remembered, so an object without a rectangle is searched again on the
    // next call.
    if (!_rect)
        _rect = GetSceneObject().GetComponent<Engine::RectTransform>();
    return _rect.Get();
}
} // namespace Module::Ui
