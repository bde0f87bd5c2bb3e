#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/ui/widgets/CustomButton.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace UI
{
// An edge area of the in-game screen that is held while a pressed finger
// rests on it (pressed there or slid in) and fades in meanwhile; it lets go
// when the finger leaves or lifts. A mouse merely hovering holds nothing.
class DragArea : public CustomButton
{
public:
    static void Describe(Engine::TypeBuilder<DragArea>& type);

    Engine::Ref<Engine::Image> image;

    bool IsHeld() const { return _held; }

    void OnPointerDown(const Engine::PointerEvent& event) override;
    void OnPointerUp(const Engine::PointerEvent& event) override;
    void OnPointerEnter(const Engine::PointerEvent& event) override;
    void OnPointerExit(const Engine::PointerEvent& event) override;
    // The finger was pressed elsewhere and lifted here.
    void OnDrop(const Engine::PointerEvent& event) override;
    // A hidden area hears no lift: it lets go when it goes.
    void OnDisable() override;

    static constexpr float ShownAlpha = 0.5f;
    static constexpr float FadeTime = 0.5f;

private:
    // Kills a running fade so the new one starts from the alpha reached.
    void Fade(float alpha);
    void Hold();

    Engine::Tween _fadeTween;
    bool _held = false;
};
} // namespace UI
