#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvent.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
class Graphic;

// An on/off switch. Clicking flips it; the check graphic shows while on.
class Toggle final : public Component, public PointerHandler
{
public:
    static void Describe(TypeBuilder<Toggle>& type);
    bool interactable = true;
    Ref<Graphic> graphic; // shown while on
    Event<bool> onValueChanged;

    void OnCreate() override;
    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(const PointerEvent& event) override;

private:
    void ShowState();
    bool _isOn = true;
};
} // namespace Engine
