/*
 * Passes each of four pointer callbacks on as an event of its own, so that a widget can react to
 * press and release separately. Two switches act on the optional graphic and do nothing without
 * one.
 */
#include "game/ui/widgets/CustomButton.h"

#include "engine/content/TypeRegistry.h"

namespace UI
{
void CustomButton::Describe(Engine::TypeBuilder<CustomButton>& type)
{
    type.Name("CustomButton").Field("graphic", &CustomButton::graphic);
}

void CustomButton::OnPointerDown(const Engine::PointerEvent& /*event*/)
{
    OnButtonDown.Raise();
}

void CustomButton::OnPointerUp(const Engine::PointerEvent& /*event*/)
{
    OnButtonUp.Raise();
}

void CustomButton::OnPointerEnter(const Engine::PointerEvent& /*event*/)
{
    OnButtonEnter.Raise();
}

void CustomButton::OnPointerExit(const Engine::PointerEvent& /*event*/)
{
    OnButtonExit.Raise();
}

void CustomButton::ToggleVisibility(bool on)
{
    if (Engine::Image* image = graphic.Get())
        image->SetEnabled(on);
}

void CustomButton::ToggleInteractable(bool on)
{
    // Changes hit testing only; the image's enabled state stays as it was.
    if (Engine::Image* image = graphic.Get())
        image->raycastTarget = on;
}
} // namespace UI
