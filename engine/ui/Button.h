#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvent.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
// A clickable control. A click is a press and release on the same button;
// nothing happens while it is not interactable or its AlphaGroup says so.
class Button final : public Component, public PointerHandler
{
public:
    static void Describe(TypeBuilder<Button>& type);
    bool interactable = true;
    Event<> onClick;

    bool IsInteractable() const;
    void OnPointerClick(const PointerEvent& event) override;
    bool IsPressed() const { return _pressed; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    bool _pressed = false;
};
} // namespace Engine
