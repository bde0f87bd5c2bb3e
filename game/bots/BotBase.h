#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/bots/AnimationType.h"
#include "game/bots/BotAnimator.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotMove.h"
#include "game/bots/BotReact.h"
#include "game/bots/BotType.h"
#include "game/bots/BotUI.h"
#include "game/bots/CharacterSkin.h"
#include "game/bots/EnemyPatrol.h"
#include "game/bots/SkinProvider.h"
#include "game/combat/Character.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Controls
{
class GameControl;
}

namespace Bots
{
// Base of every bot of a level: wires its health, reaction, animation and
// paths together on creation, idles until its react zone fires, runs its
// path when alerted, falls when it dies and freezes when the level ends.
// The kinds (enemies, key carriers, citizens, suitcase carriers) add their
// own behaviour in the overrides.
class BotBase : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<BotBase>& type);

    static constexpr const char* WeaponTag = "Weapon";
    static constexpr glm::vec4 FocusColor{1.0f, 0.0f, 0.13f, 1.0f};
    // Pixels of the outline effect's reference view.
    static constexpr float FocusWidth = 1.0f;
    // Delays and durations of getting in and out of a car, in seconds.
    static constexpr float SeatTurnDelay = 0.5f;
    static constexpr float SeatTurnTime = 0.5f;
    static constexpr float ExitDropDelay = 1.0f;
    static constexpr float ExitDropTime = 0.5f;

    BotType type = BotType::Enemy;
    AnimationType animationType = AnimationType::Simple;
    Skins::CharacterSkin skin = Skins::CharacterSkin::Capitan;
    Engine::Ref<Engine::SceneObject> controlPoint;
    Engine::Ref<BotUI> botUI;
    Engine::Ref<Entities::Character> character;
    Engine::Ref<BotAnimator> animator;
    Engine::Ref<Engine::SceneObject> centerPoint;

    BotHealth* Health() const { return _health.Get(); }
    BotReact* React() const { return _react.Get(); }
    Entities::BotMove* Move() const { return _move.Get(); }
    Entities::EnemyPatrol* Patrol() const { return _patrol.Get(); }
    glm::vec3 StartPosition() const { return _startPos; }
    const std::vector<Engine::Ref<Engine::Outline>>& FocusOutlines() const { return _focusOutlines; }

    // The skins a designer may give a bot of `type`, in order.
    static const std::vector<Skins::CharacterSkin>& AvailableSkin(BotType type);

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    virtual void Initialize();
    virtual void OnDie();
    virtual void StopAll();
    virtual void OnReactZoneTriggered();

    void Explode(glm::vec3 position);
    // Seats the bot in a car: placed at `outPos`, turned to face `seat`, its
    // react zone and explosible off while it rides. `seatPart` is the side.
    void SitInTheCar(Engine::SceneObject& car, const Engine::SceneObject& seat,
                     const Engine::SceneObject& outPos, int seatPart);
    virtual void ExitCar(int part);
    // Outlines the bot's body (not its weapon): the last enemy standing.
    void Focus();
    // Called when a skin was put on; the head's hit volume follows the new head.
    void OnSkinChanged(glm::vec3 headSize, glm::vec3 headPosition);

protected:
    void DeactivateFocus();
    Controls::GameControl* ListenedGameControl() const;

    Engine::Ref<Entities::BotMove> _move;
    Engine::Ref<BotReact> _react;
    Engine::Ref<BotHealth> _health;
    Engine::Ref<Entities::EnemyPatrol> _patrol;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Entities::SkinProvider> _skinProvider;
    glm::vec3 _startPos{0.0f};
    std::vector<Engine::Ref<Engine::Outline>> _focusOutlines;

private:
    bool _subscribed = false;
    Engine::Ref<Controls::GameControl> _gameControl;
    Engine::Ref<BotHealth> _listenedHealth;
    Engine::Ref<BotReact> _listenedReact;
    Engine::Ref<Entities::SkinProvider> _listenedSkins;

    void OnSkinItemChange();
};
} // namespace Bots
