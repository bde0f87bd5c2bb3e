/*
 * Fires a bot's weapon at the player from one long-running routine. Start picks the weapon and
 * looks up the player, while Initialize hands over the animator, character and turning root.
 * StartShoot launches ShootCo, which turns the bot once and then repeats animation, wait and Shoot
 * until StopShoot. The objects it works with are held as references and tested at each use, so a
 * missing one skips its step or falls back.
 */
#include "game/bots/EnemyShoot.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/bots/BotAnimator.h"
#include "game/combat/WorldEffects.h"
#include "game/common/SceneObjectHelper.h"
#include "game/progression/GameControl.h"

#include <glm/geometric.hpp>

namespace Bots
{
void EnemyShoot::Describe(Engine::TypeBuilder<EnemyShoot>& type)
{
    type.Name("EnemyShoot")
        .Base<Entities::WeaponProvider>()
        .Field("weaponCategory", &EnemyShoot::weaponCategory)
        .Field("shootMask", &EnemyShoot::shootMask)
        .Field("startDelay", &EnemyShoot::startDelay)
        .Field("shootInterval", &EnemyShoot::shootInterval)
        .Field("aimChance", &EnemyShoot::aimChance)
        .Field("launchFX", &EnemyShoot::launchFX);
}

const std::vector<WeaponCategory>& EnemyShoot::EnemyWeaponsOptions()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // for callers.
    static const std::vector<WeaponCategory> options{WeaponCategory::Gun, WeaponCategory::Riffle};
    return options;
}

void EnemyShoot::Initialize(BotAnimator* animator, Entities::Character* character,
                            Engine::SceneObject* controlPoint)
{
    _animator = animator;
    _character = character;
    _controlPoint = controlPoint;
}

void EnemyShoot::Start()
{
    // Enemies carry the weapons controller's pistols: the first for a Gun,
    // the second for anything else.
    ChangeWeapon(WeaponCategory::Gun, weaponCategory == WeaponCategory::Gun ? 0 : 1);
    // Without a GameControl at this point _player stays empty: TurnToPlayer then does nothing and
    // GetShootPoint falls back to the bot's own position.
    if (Controls::GameControl* control = Controls::GameControl::Instance.Get())
        _player = control->player;
}

void EnemyShoot::UpdateWeapon(Weapons::WeaponConfig& config)
{
    WeaponProvider::UpdateWeapon(config);
    Weapons::Weapon* weapon = currentWeapon.Get();
    if (!weapon)
        return;
    Entities::Character* character = _character.Get();
    // Initialize must have run by now for the weapon to get the character's holder; without a
    // character the hand passed on is null.
    Engine::SceneObject* hand = character ? character->weaponHolder.Get() : nullptr;
    weapon->Initialize(GetSceneObject(), hand, includeAimVariant, nullptr);
    if (BotAnimator* animator = _animator.Get(); animator && weapon->Data())
        animator->SetShootIndex(weapon->Data()->animationIndex);
}

void EnemyShoot::StartShoot()
{
    // A non-null handle means the loop was started before, so a repeated alert neither replays the
    // reaction nor runs a second loop.
    if (!_shootCo.IsNull())
        return;
    // Tested before any state changes, so a call refused on an inactive bot leaves a later one
    // free to start.
    if (!GetSceneObject().IsActiveInHierarchy())
        return;
    if (BotAnimator* animator = _animator.Get())
        animator->PlayReact();
    // Set before the routine starts because the loop in ShootCo tests it.
    _canShoot = true;
    _shootCo = StartRoutine(ShootCo());
}

void EnemyShoot::StopShoot()
{
    _canShoot = false;
    StopRoutine(_shootCo);
}

// With the default times the first aiming animation plays at 3.0 s and the shot follows at 3.5 s.
// The next shot comes at 9.0 s, since each round lasts AimTime plus shootInterval, 5.5 s. The turn
// ends at 1.0 s (TurnDelay plus TurnTime), so a startDelay below that would begin aiming while the
// bot is still turning.
Engine::Routine EnemyShoot::ShootCo()
{
    OnShootStart.Raise();
    TurnToPlayer();
    if (BotAnimator* animator = _animator.Get())
        animator->PlayShootIdle();
    co_await Engine::Wait(startDelay);
    while (_canShoot)
    {
        if (BotAnimator* animator = _animator.Get())
            animator->PlayShoot();
        co_await Engine::Wait(AimTime);
        Shoot();
        co_await Engine::Wait(shootInterval);
    }
}

void EnemyShoot::TurnToPlayer()
{
    Player::PlayerBase* player = _player.Get();
    Engine::SceneObject* root = _controlPoint.Get();
    if (!player || !root)
        return;
    // The callback runs about a second later, when either object may be gone. It captures
    // references of its own instead of this and tests both before use.
    Engine::Ref<Entities::Character> character = _character;
    Engine::Ref<Player::PlayerBase> target = _player;
    // The aim is taken once: the bot does not follow a player who moves.
    GetEngine()
        .Tweens()
        .LookAtY(root->GetTransform(), player->GetTransform().GetPosition(), TurnTime)
        .SetDelay(TurnDelay)
        .OnComplete(
            [character, target]
            {
                if (character && target)
                    character->LookAtIK(target->GetSceneObject());
            });
}

void EnemyShoot::Shoot()
{
    Weapons::Weapon* weapon = currentWeapon.Get();
    const SO::WeaponData* data = weapon ? weapon->Data() : nullptr;
    Engine::SceneObject* launchPoint = weapon ? weapon->handLaunchPoint.Get() : nullptr;
    // Skips this shot with a warning; ShootCo keeps looping, so firing resumes once a usable
    // weapon is there.
    if (!data || !launchPoint)
    {
        Engine::Log::Warning("EnemyShoot '{}': no weapon with a launch point to fire", GetName());
        return;
    }
    Weapons::Bullet* bullet = weapon->SpawnBullet(*launchPoint);
    if (!bullet)
        return;
    // Done before Launch, so the bullet does not set off on the layer it was spawned with.
    Helpers::SceneObjectHelper::SetLayerRecursively(bullet->GetSceneObject(), GetSceneObject().GetLayer());

    // Taken once per shot: GetShootPoint may draw a random number, so a second call could give the
    // trail a different point from the ray.
    const glm::vec3 shootPoint = GetShootPoint();
    const glm::vec3 origin = launchPoint->GetTransform().GetPosition();
    const glm::vec3 offset = shootPoint - origin;
    const float length = glm::length(offset);
    // Guards the division when the aim point coincides with the muzzle. An offset of (0, 0, 4)
    // gives (0, 0, 1); a near-zero one gives a zero direction.
    const glm::vec3 direction = length < MinAimDistance ? glm::vec3(0.0f) : offset / length;

    Engine::RaycastHit hit;
    // The ray goes through the aim point and on to shootMaxDistance, so an obstacle in front takes
    // the bullet and a near miss flies on past the player. The default mask of -1 becomes all 32
    // bits set, which selects every layer.
    if (Engine::Physics::Raycast(origin, direction, data->shootMaxDistance,
                                 Engine::LayerMask(static_cast<std::uint32_t>(shootMask)), hit))
        bullet->Launch(hit.point, data->teleportBullet, hit.collider);
    else
        bullet->Launch(origin + direction * data->shootMaxDistance, data->teleportBullet, nullptr);

    weapon->PlayLaunchFX(launchFX);
    if (Controls::GameControl* control = Controls::GameControl::Instance.Get())
        if (Gameplay::WorldEffects* effects = control->worldEffects.Get())
            effects->SpawnShootTrail(origin, shootPoint);
    // Reached only when a bullet was spawned; listeners get null if the control point is gone.
    OnShoot.Raise(_controlPoint.Get());
}

glm::vec3 EnemyShoot::GetShootPoint()
{
    Player::PlayerBase* player = _player.Get();
    Player::DamageZone* zone = player ? player->damageZone.Get() : nullptr;
    // Without a damage zone aimChance plays no part: the shot goes to the player's position or,
    // with no player, to the bot's own.
    if (!zone)
        return player ? player->GetTransform().GetPosition() : GetTransform().GetPosition();
    return AimChanceAllow() ? zone->GetBodyPoint() : zone->GetIgnorePoint();
}

bool EnemyShoot::AimChanceAllow()
{
    // The draw includes 1, so a sure shot is taken as sure rather than
    // missing on that one value.
    const float draw = GetEngine().random.Value();
    // An aimChance of 0.25 accepts draws below 0.25, and 0 accepts none because the comparison is
    // strict.
    return draw < aimChance || aimChance >= 1.0f;
}
} // namespace Bots
