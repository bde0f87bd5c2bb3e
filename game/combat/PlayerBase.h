#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/combat/Character.h"
#include "game/combat/DamageZone.h"
#include "game/combat/EntityHealth.h"
#include "game/combat/IHealth.h"
#include "game/combat/IReact.h"
#include "game/combat/PlayerAnimator.h"
#include "game/combat/PlayerReact.h"
#include "game/combat/PlayerShoot.h"
#include "game/combat/RotateController.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Player
{
// The player: wires its shooting, reaction, health and view rotation
// together, stands at the level's marker facing the enemies, turns aiming on
// when play starts, reports its death as a loss and freezes everything when
// the level ends.
class PlayerBase : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<PlayerBase>& type);

    Engine::Ref<Engine::SceneObject> controlPoint;
    Engine::Ref<Entities::Character> character;
    Engine::Ref<PlayerAnimator> animator;
    Engine::Ref<DamageZone> damageZone;

    Entities::IReact* React() const { return _react.Get(); }
    Entities::IHealth* Health() const { return _health.Get(); }
    PlayerShoot* Shoot() const { return _playerShoot.Get(); }

    int UpgradeMoveSensivity(int increment);
    int GetMoveSensivity() const;
    glm::vec2 GetMoveSensivityLimits() const;

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    // Win and loss alike: the rig part off, hit zones off, no more shooting
    // or aiming.
    void DeactivateAll();

private:
    void StartPositionate();
    glm::vec3 EnemiesCentre() const;
    void OnDie();
    void OnGameStart();

    Engine::Ref<PlayerShoot> _playerShoot;
    Engine::Ref<PlayerReact> _react;
    Engine::Ref<Entities::EntityHealth> _health;
    Engine::Ref<Controls::RotateController> _rotateController;
    bool _subscribed = false;
};
} // namespace Player
