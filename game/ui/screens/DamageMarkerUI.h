#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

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

    Engine::Ref<Engine::Image> marker;
    // Placed over the shooter, in canvas units from the canvas centre.
    Engine::Ref<Engine::RectTransform> indicator;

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

    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Sequence _attackedFadeSequence;
    Engine::Connection _onAttacked;
};
} // namespace UI
