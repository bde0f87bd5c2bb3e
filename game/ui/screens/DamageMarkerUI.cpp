/*
 * Reacts to an attack by placing an indicator over the shooter, turning a marker toward it and
 * flashing both once. Initialize hides the pictures, keeps the canvas used for placement and
 * subscribes OnAttacked, so no hit shows before it has run. A hit goes from OnAttacked through
 * TurnToward to Fade, whose sequence hides the pictures again at its end.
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

#include <cmath>
#include <glm/trigonometric.hpp>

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
    if (Engine::Image* dot = IndicatorPicture())
        dot->GetSceneObject().SetActive(false);
    // Initialize may run again with another react: the old subscription goes first, so one hit is
    // not handled twice and a null react leaves none behind.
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
    if (!shooter || !place || !image || !canvas || !camera)
        return;
    const glm::vec3 onCanvas = Utils::TransformPositionExtensions::WorldToUiPosition(
        shooter->GetTransform().GetPosition(), *camera, *canvas);
    place->anchoredPosition = {onCanvas.x, onCanvas.y};
    // The direction comes from the camera's own axes rather than the
    // indicator's place: a shooter behind the camera projects mirrored.
    const glm::vec3 seen = camera->GetTransform().InverseTransformDirection(
        shooter->GetTransform().GetPosition() - camera->GetTransform().GetPosition());
    if (Engine::RectTransform* turned = image->GetRect())
        turned->SetRotation(TurnToward({seen.x, seen.y}));
    Fade();
}

// Only the direction of the offset counts, not its length. For (1, 0) it takes atan2(-1, 0), which
// is -90, a quarter turn clockwise to the right; (-1, 0) gives 90.
float DamageMarkerUI::TurnToward(glm::vec2 offset)
{
    // A shooter exactly on the camera's forward axis, ahead or behind, has no side, so the marker
    // stays pointing up.
    if (offset.x == 0.0f && offset.y == 0.0f)
        return 0.0f;
    // Up turned counter-clockwise by a is (-sin a, cos a).
    return glm::degrees(std::atan2(-offset.x, offset.y));
}

Engine::Image* DamageMarkerUI::IndicatorPicture() const
{
    const Engine::RectTransform* place = indicator.Get();
    return place ? place->GetSceneObject().GetComponent<Engine::Image>() : nullptr;
}

void DamageMarkerUI::Fade()
{
    // A hit during a flash restarts it. Without the kill, two sequences would drive the same
    // alpha, and the older one would hide the pictures in the middle of the newer flash.
    _attackedFadeSequence.Kill();
    Engine::Image* image = marker.Get();
    if (!image)
        return;
    image->GetSceneObject().SetActive(true);
    image->SetAlpha(0.0f);
    Engine::TweenManager& tweens = GetEngine().Tweens();
    _attackedFadeSequence = tweens.CreateSequence();
    _attackedFadeSequence.Append(tweens.Fade(*image, 1.0f, FadeTime))
        .Append(tweens.Fade(*image, 0.0f, FadeTime))
        .AppendCallback(
            [this]
            {
                if (Engine::Image* shown = marker.Get())
                    shown->GetSceneObject().SetActive(false);
                if (Engine::Image* dot = IndicatorPicture())
                    dot->GetSceneObject().SetActive(false);
            });
    // Insert places these fades at 0 and 0.2 seconds, alongside the marker's own, so both pictures
    // peak together and the sequence still ends at 0.4 seconds.
    if (Engine::Image* dot = IndicatorPicture())
    {
        dot->GetSceneObject().SetActive(true);
        dot->SetAlpha(0.0f);
        _attackedFadeSequence.Insert(0.0f, tweens.Fade(*dot, 1.0f, FadeTime))
            .Insert(FadeTime, tweens.Fade(*dot, 0.0f, FadeTime));
    }
}

void DamageMarkerUI::OnDestroy()
{
    // The event handler and the sequence's end callback hold a bare this, so neither may outlive
    // the component.
    _onAttacked.Disconnect();
    _attackedFadeSequence.Kill();
}
} // namespace UI
