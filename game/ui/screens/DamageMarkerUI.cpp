/*
 * Answers each hit on the player with a short flash that points at the shooter. Initialize stores
 * the canvas and subscribes to the attacked event, so it has to run before a hit can show.
 * OnAttacked then projects the shooter's position onto the canvas, places the indicator, turns the
 * marker and hands over to Fade.
 */
#include "game/ui/screens/DamageMarkerUI.h"

#include "engine/camera/Camera.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/bots/BotsHolder.h"
#include "game/combat/IReact.h"
#include "game/combat/PlayerBase.h"
#include "game/common/TransformPositionExtensions.h"
#include "game/progression/GameControl.h"

namespace UI
{
void DamageMarkerUI::Describe(Engine::TypeBuilder<DamageMarkerUI>& type)
{
    type.Name("DamageMarkerUI")
        .Field("marker", &DamageMarkerUI::marker)
        .Field("indicator", &DamageMarkerUI::indicator);
}

void DamageMarkerUI::Initialize(Engine::Canvas* canvas)
{
    Controls::GameControl* game = Controls::GameControl::Instance.Get();
    Player::PlayerBase* player = game ? game->player.Get() : nullptr;
    Initialize(canvas, player ? player->React() : nullptr);
}

void DamageMarkerUI::Initialize(Engine::Canvas* canvas, Entities::IReact* react)
{
    _canvas = canvas;
    if (Engine::Image* image = marker.Get())
        image->GetSceneObject().SetActive(false);
    // Repeated initialisation moves the listener to the new player; with none, the old one is
    // still dropped.
    _onAttacked.Disconnect();
    // No player (a menu scene, a preview): nothing can hit, nothing to show.
    if (!react)
        return;
    _onAttacked = react->AttackedEvent().Subscribe([this] { OnAttacked(); });
}

const Engine::SceneObject* DamageMarkerUI::LastShooter() const
{
    const Bots::BotsHolder* bots = Bots::BotsHolder::Instance.Get();
    return bots ? bots->LastShooter() : nullptr;
}

void DamageMarkerUI::OnAttacked()
{
    const Engine::SceneObject* shooter = LastShooter();
    Engine::RectTransform* place = indicator.Get();
    Engine::Image* image = marker.Get();
    const Engine::Canvas* canvas = _canvas.Get();
    const Engine::Camera* camera = Engine::Camera::Main(GetEngine());
    // A hit with any of these missing is ignored, and a flash already running plays on
    // undisturbed.
    if (!shooter || !place || !image || !canvas || !camera)
        return;
    // The position is taken once, at the moment of the hit; the marker does not follow a shooter
    // who moves during the flash.
    const glm::vec3 onCanvas = Utils::TransformPositionExtensions::WorldToUiPosition(
        shooter->GetTransform().GetPosition(), *camera, *canvas);
    place->anchoredPosition = {onCanvas.x, onCanvas.y};
    // A screen-space canvas is centred on its own origin, so the indicator's
    // offset from the centre is its position vector.
    image->GetTransform().SetRotation(Engine::Math::LookRotation(onCanvas, {0.0f, 0.0f, -1.0f}));
    Fade();
}

void DamageMarkerUI::Fade()
{
    // A second hit may come during a flash. Left alive, the old sequence would compete for the
    // alpha, and its closing callback would hide the marker in the middle of the new flash.
    _attackedFadeSequence.Kill();
    Engine::Image* image = marker.Get();
    if (!image)
        return;
    image->GetSceneObject().SetActive(true);
    image->SetAlpha(0.0f);
    Engine::TweenManager& tweens = GetEngine().Tweens();
    _attackedFadeSequence = tweens.CreateSequence();
    // The two fades run one after the other, 0.2 up and 0.2 down, so the marker is hidden again
    // 0.4 after the hit.
    _attackedFadeSequence.Append(tweens.Fade(*image, 1.0f, FadeTime))
        .Append(tweens.Fade(*image, 0.0f, FadeTime))
        .AppendCallback(
            [this]
            {
                if (Engine::Image* shown = marker.Get())
                    shown->GetSceneObject().SetActive(false);
            });
}

void DamageMarkerUI::OnDestroy()
{
    _onAttacked.Disconnect();
    // The closing callback captures this, so the sequence has to end with the component.
    _attackedFadeSequence.Kill();
}
} // namespace UI
