#include "game/ui/screens/ReloadBar.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

#include <utility>

namespace UI
{
void ReloadBar::Describe(Engine::TypeBuilder<ReloadBar>& type)
{
    type.Name("ReloadBar")
        .Field("reloadBarHolder", &ReloadBar::reloadBarHolder)
        .Field("reloadBarFill", &ReloadBar::reloadBarFill);
}

void ReloadBar::Start()
{
    // A reload that began while the HUD was still hidden keeps its bar.
    if (!_fillTween.IsActive())
        SetHolderActive(false);
}

void ReloadBar::ActivateReload(float duration, std::function<void()> onComplete)
{
    _fillTween.Kill();
    _onComplete = std::move(onComplete);
    SetHolderActive(true);
    Engine::Image* fill = reloadBarFill.Get();
    if (!fill)
    {
        Complete();
        return;
    }
    fill->SetFillAmount(0.0f);
    // Game time: the bar stands still while the game is paused and slows
    // with the closing slow motion, like the rest of the play field.
    _fillTween = GetEngine()
                     .Tweens()
                     .Fill(*fill, 1.0f, duration + ExtraTime)
                     .SetEase(Engine::Ease::Linear)
                     .SetClock(Engine::TweenClock::Game)
                     .OnComplete([this] { Complete(); });
}

void ReloadBar::Complete()
{
    // Taken out first: the callback may start the next reload.
    std::function<void()> callback = std::move(_onComplete);
    _onComplete = nullptr;
    SetHolderActive(false);
    if (callback)
        callback();
}

void ReloadBar::SetHolderActive(bool active)
{
    if (Engine::SceneObject* holder = reloadBarHolder.Get())
        holder->SetActive(active);
}
} // namespace UI
