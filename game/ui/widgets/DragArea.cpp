/*
 * Adds a fade of its image to the events of CustomButton. The overrides do not call the base, so
 * each raises its event itself and then starts the fade.
 */
#include "game/ui/widgets/DragArea.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace UI
{
void DragArea::Describe(Engine::TypeBuilder<DragArea>& type)
{
    type.Name("DragArea").Base<CustomButton>().Field("image", &DragArea::image);
}

void DragArea::OnPointerUp(const Engine::PointerEvent& /*event*/)
{
    OnButtonUp.Raise();
    Fade(0.0f);
}

void DragArea::OnPointerEnter(const Engine::PointerEvent& /*event*/)
{
    OnButtonEnter.Raise();
    Fade(ShownAlpha);
}

void DragArea::OnPointerExit(const Engine::PointerEvent& /*event*/)
{
    OnButtonExit.Raise();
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
