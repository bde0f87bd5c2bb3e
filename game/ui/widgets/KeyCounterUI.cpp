#include "game/ui/widgets/KeyCounterUI.h"

#include "engine/camera/Camera.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/GameControl.h"

#include <string>

namespace UI
{
void KeyCounterUI::Describe(Engine::TypeBuilder<KeyCounterUI>& type)
{
    type.Name("KeyCounterUI")
        .Field("holder", &KeyCounterUI::holder)
        .Field("counter", &KeyCounterUI::counter)
        .Field("keyBurst", &KeyCounterUI::keyBurst)
        .Field("activeDuration", &KeyCounterUI::activeDuration);
}

void KeyCounterUI::Start()
{
    SetHolderActive(false);
    _game = Controls::GameControl::Instance.Get();
    ShowKeysHeld();
    if (Controls::GameControl* game = _game.Get())
        game->OnKeyCollect.Subscribe(this, &KeyCounterUI::OnKeyCollect);
    if (Engine::UiParticleEmitter* burst = keyBurst.Get())
    {
        burst->OnStopped.Subscribe(this, &KeyCounterUI::OnBurstStopped);
        _listenedBurst = burst;
    }
}

void KeyCounterUI::OnDestroy()
{
    _hideCall.Kill();
    if (Controls::GameControl* game = _game.Get())
        game->OnKeyCollect.Unsubscribe(this, &KeyCounterUI::OnKeyCollect);
    if (Engine::UiParticleEmitter* burst = _listenedBurst.Get())
        burst->OnStopped.Unsubscribe(this, &KeyCounterUI::OnBurstStopped);
    _game.Reset();
    _listenedBurst.Reset();
}

void KeyCounterUI::SetHolderActive(bool active)
{
    if (Engine::SceneObject* group = holder.Get())
        group->SetActive(active);
}

void KeyCounterUI::ShowKeysHeld()
{
    const Controls::GameControl* game = _game.Get();
    if (!game)
        return;
    if (Engine::Text* text = counter.Get())
        text->text = std::to_string(game->KeysCollected());
}

void KeyCounterUI::OnKeyCollect(int /*count*/, glm::vec3 keyPosition)
{
    Engine::UiParticleEmitter* burst = keyBurst.Get();
    if (burst)
        PlaceBurst(*burst, keyPosition);
    SetHolderActive(true);
    if (burst)
        burst->Play();
    // A second key inside the window keeps the group up for its own burst.
    _hideCall.Kill();
    _hideCall = GetEngine().Tweens().DelayedCall(activeDuration, [this] { HideHolder(); }).SetTarget(this);
}

void KeyCounterUI::PlaceBurst(Engine::UiParticleEmitter& burst, glm::vec3 keyPosition)
{
    if (const Engine::Camera* view = Engine::Camera::Main(GetEngine()))
    {
        const glm::vec3 screen = view->WorldToScreenPoint(keyPosition);
        // A point behind the camera has no place on the screen; the burst
        // then starts from its own rectangle.
        if (screen.z > 0.0f)
            burst.PlaceAtScreenPoint({screen.x, screen.y});
    }
    // The keys fly home to the counter.
    if (burst.hasAttractor)
        if (const auto* rect = GetComponent<Engine::RectTransform>())
            burst.attractor = rect->GetScreenRect().Center();
}

void KeyCounterUI::HideHolder()
{
    // A burst cut off by the hide would never report its end, and the
    // counter would stay behind: end it here so the count still moves on.
    if (Engine::UiParticleEmitter* burst = keyBurst.Get())
        if (burst->IsPlaying())
            burst->Stop();
    SetHolderActive(false);
}

void KeyCounterUI::OnBurstStopped()
{
    ShowKeysHeld();
}
} // namespace UI
