#include "game/ui/widgets/DragArea.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace UI
{
void DragArea::Describe(Engine::TypeBuilder<DragArea>& type)
{
    type.Name("DragArea").Base<CustomButton>().Field("image", &DragArea::image);
}

void DragArea::Hold()
{
    if (_held)
        return;
    _held = true;
    OnButtonEnter.Raise();
    Fade(ShownAlpha);
}

void DragArea::OnPointerDown(const Engine::PointerEvent& event)
{
    CustomButton::OnPointerDown(event);
    // A mouse that hovered first entered unpressed: the press is what holds.
    Hold();
}

void DragArea::OnPointerEnter(const Engine::PointerEvent& event)
{
    if (event.pressed)
        Hold();
}

void DragArea::OnPointerExit(const Engine::PointerEvent& /*event*/)
{
    if (!_held)
        return;
    _held = false;
    OnButtonExit.Raise();
    Fade(0.0f);
}

// Raised even when the finger had already slid off, so that whoever hid
// things on the press shows them again; unless it lifted over another held
// area, which reports the lift itself.
void DragArea::OnPointerUp(const Engine::PointerEvent& event)
{
    const bool wasHeld = _held;
    _held = false;
    Fade(0.0f);
    if (!wasHeld)
        if (const Engine::SceneObject* over = event.pointerEnter.Get())
            if (const DragArea* other = over->GetComponent<DragArea>();
                other && other != this && other->IsHeld())
                return;
    OnButtonUp.Raise();
}

void DragArea::OnDisable()
{
    if (!_held)
        return;
    _held = false;
    OnButtonExit.Raise();
}

void DragArea::OnDrop(const Engine::PointerEvent& /*event*/)
{
    if (!_held)
        return;
    _held = false;
    OnButtonUp.Raise();
    Fade(0.0f);
}

void DragArea::Fade(float alpha)
{
    // A new fade takes the full FadeTime however far it has to go.
    _fadeTween.Kill();
    if (Engine::Image* picture = image.Get())
        _fadeTween = GetEngine().Tweens().Fade(*picture, alpha, FadeTime);
}
} // namespace UI
