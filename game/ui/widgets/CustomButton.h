#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace UI
{
// A control that reports press, release, enter and exit on their own, for
// widgets that act while a finger is held (the scope control, drag areas).
class CustomButton : public Engine::Component, public Engine::PointerHandler
{
public:
    static void Describe(Engine::TypeBuilder<CustomButton>& type);

    Engine::Event<> OnButtonDown;
    Engine::Event<> OnButtonUp;
    Engine::Event<> OnButtonEnter;
    Engine::Event<> OnButtonExit;

    // Optional: the picture that shows the control and takes its hits.
    Engine::Ref<Engine::Image> graphic;

    void OnPointerDown(const Engine::PointerEvent& event) override;
    void OnPointerUp(const Engine::PointerEvent& event) override;
    void OnPointerEnter(const Engine::PointerEvent& event) override;
    void OnPointerExit(const Engine::PointerEvent& event) override;

    // Shows or hides the graphic.
    void ToggleVisibility(bool on);
    // Whether the graphic takes pointer hits.
    void ToggleInteractable(bool on);
};
} // namespace UI
