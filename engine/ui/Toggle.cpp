/*
 * Keeps an on/off state and mirrors it in the graphic's enabled flag; clicks go through SetIsOn,
 * so they notify listeners too.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine
{
void Toggle::OnCreate()
{
    ShowState();
}

void Toggle::SetIsOn(bool on)
{
    if (_isOn == on)
        return;
    // State and graphic change before the event, so listeners already see the new value.
    _isOn = on;
    ShowState();
    onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    _isOn = on;
    ShowState();
}

void Toggle::OnPointerClick(const PointerEvent&)
{
    if (interactable && IsActiveAndEnabled() && AlphaGroup::AllowsInteraction(*this))
        SetIsOn(!_isOn);
}

void Toggle::ShowState()
{
    if (Graphic* g = graphic.Get())
        g->SetEnabled(_isOn);
}
} // namespace Engine
