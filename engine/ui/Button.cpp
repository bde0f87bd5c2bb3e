/*
 * Tracks the pressed state and raises onClick, checking interactability anew at the click, so a
 * button disabled mid-press stays silent.
 */
#include "engine/ui/Button.h"

#include "engine/ui/AlphaGroup.h"

namespace Engine
{
bool Button::IsInteractable() const
{
    return interactable && IsActiveAndEnabled() && AlphaGroup::AllowsInteraction(*this);
}

void Button::OnPointerDown(const PointerEvent&)
{
    _pressed = IsInteractable();
}

void Button::OnPointerUp(const PointerEvent&)
{
    _pressed = false;
}

void Button::OnPointerClick(const PointerEvent&)
{
    if (IsInteractable())
        onClick.Raise();
}
} // namespace Engine
