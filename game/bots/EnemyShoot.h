#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/Character.h"
#include "game/combat/FxEnum.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/WeaponProvider.h"
#include "game/weapons/WeaponCategory.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Bots
{
class BotAnimator;

// The gun of an armed bot: once alerted it turns to the player, takes aim
// and fires at a steady rhythm until it dies or the level ends, each shot at
// the player's body or, by chance, just beside it. It starts at most once in
// its life.
class EnemyShoot : public Entities::WeaponProvider
{
public:
    static void Describe(Engine::TypeBuilder<EnemyShoot>& type);

    // The weapon categories a designer picks from for an enemy.
    static const std::vector<WeaponCategory>& EnemyWeaponsOptions();

    // The aiming animation before each shot, and the turn to the player.
    static constexpr float AimTime = 0.5f;
    static constexpr float TurnDelay = 0.5f;
    static constexpr float TurnTime = 0.5f;
    static constexpr float MinAimDistance = 0.00001f;

    Engine::Event<> OnShootStart;
    // The bot's turning root, after every shot.
    Engine::Event<Engine::SceneObject*> OnShoot;

    WeaponCategory weaponCategory = WeaponCategory::Sniper;
    int shootMask = -1;
    float startDelay = 3.0f;
    float shootInterval = 5.0f;
    // Chance in [0, 1] that a shot goes for the body.
    float aimChance = 1.0f;
    FxEnum launchFX = FxEnum::None;

    void Start() override;

    void Initialize(BotAnimator* animator, Entities::Character* character, Engine::SceneObject* controlPoint);
    void StartShoot();
    void StopShoot();
    void Shoot();
    void UpdateWeapon(Weapons::WeaponConfig& config) override;

    bool CanShoot() const { return _canShoot; }
    bool WasStarted() const { return !_shootCo.IsNull(); }
    // Where the next shot goes: a point of the player's body, or beside it.
    glm::vec3 GetShootPoint();

private:
    Engine::Routine ShootCo();
    void TurnToPlayer();
    bool AimChanceAllow();

    Engine::Ref<Player::PlayerBase> _player;
    Engine::Ref<BotAnimator> _animator;
    Engine::Ref<Entities::Character> _character;
    Engine::Ref<Engine::SceneObject> _controlPoint;
    bool _canShoot = false;
    Engine::RoutineHandle _shootCo;
};
} // namespace Bots
