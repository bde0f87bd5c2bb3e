#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec2.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
class SceneObject;
} // namespace Engine

namespace Entities
{
class IReact;
}

namespace UI
{
// Flashes a marker towards the enemy that last shot the player, so a hit
// from off to the side is not a mystery.
class DamageMarkerUI : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<DamageMarkerUI>& type);

    static constexpr float FadeTime = 0.2f;

    // Its picture points up; it is turned about its pivot to point at the shooter.
    Engine::Ref<Engine::Image> marker;
    // Placed over the shooter, in canvas units from the canvas centre. A
    // picture of its own flashes with the marker.
    Engine::Ref<Engine::RectTransform> indicator;

    // The marker's turn (degrees counter-clockwise from pointing up) toward a
    // shooter seen at `offset` in the camera's own axes (x right, y up);
    // from behind, the side it stands on still decides.
    static float TurnToward(glm::vec2 offset);

    // Listens to the game controller's player.
    void Initialize(Engine::Canvas* canvas);
    void Initialize(Engine::Canvas* canvas, Entities::IReact* react);

    void OnDestroy() override;

protected:
    // The enemy whose shot hit last, or nullptr while none has fired.
    virtual const Engine::SceneObject* LastShooter() const;

private:
    void OnAttacked();
    void Fade();
    Engine::Image* IndicatorPicture() const;

    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Sequence _attackedFadeSequence;
    Engine::Connection _onAttacked;
};
} // namespace UI
