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
// An edge area of the in-game screen that fades in while a finger rests on
// it and out when the finger leaves or lifts.
class DragArea : public CustomButton
{
public:
    static void Describe(Engine::TypeBuilder<DragArea>& type);

    Engine::Ref<Engine::Image> image;

    void OnPointerUp(const Engine::PointerEvent& event) override;
    void OnPointerEnter(const Engine::PointerEvent& event) override;
    void OnPointerExit(const Engine::PointerEvent& event) override;

    static constexpr float ShownAlpha = 0.5f;
    static constexpr float FadeTime = 0.5f;

private:
    // Kills a running fade so the new one starts from the alpha reached.
    void Fade(float alpha);

    Engine::Tween _fadeTween;
};
} // namespace UI
