/*
 * Fires the player's weapon in response to the scope and keeps its ammunition. Equipping a weapon
 * initializes it, fills the magazine and listens for its hits. Scope focus then decides how it
 * fires: one-shot categories shoot when focus is released, continuous ones run a routine while it
 * lasts. Each shot aims from the centre of the view but launches its bullet from the weapon. When
 * the scope goes off with an empty magazine a reload starts, and a delayed call refills the count.
 * Initialize has to run before the first weapon is equipped, because the hand holder is passed on
 * at that moment.
 */
#include "game/combat/PlayerShoot.h"

#include "engine/camera/Camera.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/FXManager.h"
#include "game/combat/ScopeController.h"
#include "game/combat/SoundsHolder.h"
#include "game/common/Constants.h"
#include "game/common/SceneObjectHelper.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelSetup.h"
#include "game/weapons/WeaponsController.h"
#include "sdk/Haptics.h"

namespace Player
{
void PlayerShoot::Describe(Engine::TypeBuilder<PlayerShoot>& type)
{
    type.Name("PlayerShoot")
        .Base<Entities::WeaponProvider>()
        .Field("shootMask", &PlayerShoot::shootMask)
        .Field("physicalScope", &PlayerShoot::physicalScope);
}

int PlayerShoot::MaxAmmo() const
{
    const Weapons::Weapon* weapon = currentWeapon.Get();
    return weapon && weapon->config ? weapon->config->ammoCount : 0;
}

std::string PlayerShoot::BulletIcon() const
{
    const Weapons::Weapon* weapon = currentWeapon.Get();
    return weapon && weapon->Data() ? weapon->Data()->bulletIcon : std::string();
}

void PlayerShoot::Initialize(Engine::SceneObject* handHolder, PlayerAnimator* animator)
{
    _handHolder = handHolder;
    _animator = animator;
}

void PlayerShoot::Start()
{
    // Looked up before the guard, so a repeated Start still refreshes the camera.
    _camera = Engine::Camera::Main(GetEngine());
    if (_subscribed)
        return;
    _subscribed = true;
    Controls::ScopeController::SwitchScope.Subscribe(this, &PlayerShoot::OnSwitchScope);
    Controls::ScopeController::SwitchScopeFocus.Subscribe(this, &PlayerShoot::OnSwitchScopeFocus);
    if (Controls::WeaponsController* weapons = Controls::WeaponsController::Instance.Get())
        weapons->OnSelectItem.Subscribe(this, &PlayerShoot::OnSelectItem);
}

void PlayerShoot::OnDestroy()
{
    // The reload callback captures this, so it is cancelled before the component goes.
    _reloadTween.Kill();
    // Kept outside the _subscribed check because UpdateWeapon may have subscribed to a weapon
    // before Start ran.
    if (Weapons::Weapon* weapon = _listenedWeapon.Get())
        weapon->OnTargetShoot.Unsubscribe(this, &PlayerShoot::OnTargetShoot);
    _listenedWeapon.Reset();
    if (!_subscribed)
        return;
    _subscribed = false;
    Controls::ScopeController::SwitchScope.Unsubscribe(this, &PlayerShoot::OnSwitchScope);
    Controls::ScopeController::SwitchScopeFocus.Unsubscribe(this, &PlayerShoot::OnSwitchScopeFocus);
    if (Controls::WeaponsController* weapons = Controls::WeaponsController::Instance.Get())
        weapons->OnSelectItem.Unsubscribe(this, &PlayerShoot::OnSelectItem);
}

void PlayerShoot::UpdateWeapon(Weapons::WeaponConfig& config)
{
    // The base call comes first because everything below works on the currentWeapon it leaves
    // behind.
    WeaponProvider::UpdateWeapon(config);
    Weapons::Weapon* weapon = currentWeapon.Get();
    if (!weapon)
        return;

    PhysicalScope* scope = physicalScope.Get();
    weapon->Initialize(GetSceneObject(), _handHolder.Get(), includeAimVariant,
                       scope ? &scope->GetSceneObject() : nullptr);
    // ChangeScope also hides the model it is given, so a newly equipped weapon starts with its
    // scope unseen.
    if (scope)
        scope->ChangeScope(weapon->aimVariant.Get());
    // Zoom time belongs to the weapon, so the controller is told on every change of weapon.
    if (Controls::ScopeController* scopeController = Controls::ScopeController::Instance.Get())
        scopeController->UpgradeSwitchDuration(config.AimSpeed());
    ResetAmmo();
    weapon->OnTargetShoot.Subscribe(this, &PlayerShoot::OnTargetShoot);
    // Remembers which weapon holds the subscription, so it can be removed even after currentWeapon
    // has changed.
    _listenedWeapon = weapon;
}

void PlayerShoot::DestroyCurrentWeapon()
{
    WeaponProvider::DestroyCurrentWeapon();
    // Goes through _listenedWeapon because currentWeapon cannot be relied on after the base call.
    if (Weapons::Weapon* weapon = _listenedWeapon.Get())
        weapon->OnTargetShoot.Unsubscribe(this, &PlayerShoot::OnTargetShoot);
    _listenedWeapon.Reset();
}

void PlayerShoot::ChangeToLevelWeapon()
{
    Controls::LevelSetup* level = Controls::LevelSetup::Instance.Get();
    Controls::WeaponsController* weapons = Controls::WeaponsController::Instance.Get();
    if (!level || !weapons)
    {
        Engine::Log::Error("PlayerShoot: no level or weapons controller to take the level's weapon from");
        return;
    }
    const WeaponCategory category = level->playerWeapon;
    ChangeWeapon(category, weapons->GetSelectedIndex(category));
}

void PlayerShoot::OnSelectItem(WeaponCategory category, int index)
{
    const Controls::LevelSetup* level = Controls::LevelSetup::Instance.Get();
    // Selecting an item of another category does not touch the weapon in hand; the level fixes
    // which category is played.
    if (level && category == level->playerWeapon)
        ChangeWeapon(category, index);
}

void PlayerShoot::Shoot()
{
    Weapons::Weapon* weapon = currentWeapon.Get();
    const SO::WeaponData* data = weapon ? weapon->Data() : nullptr;
    if (!data)
        return;

    weapon->Recoil();
    // The count is not tested here, so callers check ammunition first. With 5 rounds left, OnShoot
    // below reports 4.
    --_ammo;

    Engine::SceneObject* muzzle = weapon->aimLaunchPoint.Get();
    // A weapon without an aim launch point fires from its own object.
    Weapons::Bullet* bullet = weapon->SpawnBullet(muzzle ? *muzzle : weapon->GetSceneObject());
    // The bullet and its children take on the player's layer.
    if (bullet)
        Helpers::SceneObjectHelper::SetLayerRecursively(bullet->GetSceneObject(),
                                                        GetSceneObject().GetLayer());

    Engine::Ray ray;
    // Aiming through the screen centre makes the shot land under the crosshair although the bullet
    // starts at the muzzle. Without a camera the player's own forward direction is used.
    if (Engine::Camera* camera = _camera.Get())
        ray = camera->ViewportPointToRay(StaticData::Constants::ScreenCenter);
    else
        ray = {GetTransform().GetPosition(), GetTransform().Forward()};

    Engine::RaycastHit hit;
    // The default end point for a miss: with a maximum distance of 100 the bullet flies 100 units
    // along the ray with a null collider, while a hit at 40 ends it there.
    glm::vec3 hitPoint = ray.GetPoint(data->shootMaxDistance);
    Engine::Collider* hitCollider = nullptr;
    if (Engine::Physics::Raycast(ray.origin, ray.direction, data->shootMaxDistance,
                                 Engine::LayerMask(static_cast<std::uint32_t>(shootMask)), hit))
    {
        hitPoint = hit.point;
        hitCollider = hit.collider;
    }
    if (bullet)
        bullet->Launch(hitPoint, data->teleportBullet, hitCollider);

    weapon->PlayLaunchFX();
    if (Gameplay::SoundsHolder* sounds = Gameplay::SoundsHolder::Instance.Get())
        sounds->PlayWeaponShot(data->category);
    Sdk::Haptics::Play(Sdk::HapticType::MediumImpact);
    OnShoot.Raise(_ammo);
}

void PlayerShoot::OnTargetShoot(glm::vec3 hitPoint, bool hitCollider)
{
    const Weapons::Weapon* weapon = currentWeapon.Get();
    // A shot that met no collider gets no impact effect, which would otherwise play in empty air.
    if (!hitCollider || !weapon || weapon->ShootFX() == FxEnum::None)
        return;
    if (auto* effects = Gameplay::FXManager::Instance())
        effects->SpawnFX(weapon->ShootFX(), hitPoint, ShootFxPlayTime);
}

void PlayerShoot::StopShoot(bool disableCompletely)
{
    StopAutoFire();
    // Ends AutoFire's loop as well as blocking new shots; none of the methods below sets it back.
    if (disableCompletely)
        _canShoot = false;
}

void PlayerShoot::ResetAmmo()
{
    const Weapons::Weapon* weapon = currentWeapon.Get();
    // Sets the count rather than adding to it: 4 rounds left of 30 become 30. Without a weapon or
    // config it is 0.
    _ammo = weapon && weapon->config ? weapon->config->ammoCount : 0;
}

void PlayerShoot::Reload()
{
    // Firing stops first, so no automatic shot falls into the reload.
    StopAutoFire();
    const Weapons::Weapon* weapon = currentWeapon.Get();
    if (!weapon || !weapon->config)
        return;
    if (PlayerAnimator* animator = _animator.Get())
        animator->PlayReload(weapon->Data()->animationIndex);
    const float duration = weapon->config->ReloadDuration();
    // Listeners get the duration as the reload begins. The magazine keeps its old count until the
    // delayed call fires, so an empty one stays empty for that long.
    OnReload.Raise(duration);
    // Real time: a slow motion or the pause does not stretch the reload.
    _reloadTween = GetEngine().Tweens().DelayedCall(duration, [this] { ResetAmmo(); }).SetTarget(this);
}

void PlayerShoot::CheckAmmo()
{
    // Tests for zero or less because Shoot decrements without a check.
    if (_ammo <= 0)
        Reload();
}

WeaponCategory PlayerShoot::CurrentCategory() const
{
    const Weapons::Weapon* weapon = currentWeapon.Get();
    // Gun belongs to neither the one-shot nor the continuous group, so this fallback makes scope
    // focus fire nothing.
    return weapon && weapon->Data() ? weapon->Data()->category : WeaponCategory::Gun;
}

bool PlayerShoot::IsOneShot(WeaponCategory category)
{
    return category == WeaponCategory::Sniper || category == WeaponCategory::Rocket;
}

bool PlayerShoot::IsContinuous(WeaponCategory category)
{
    return category == WeaponCategory::Riffle;
}

void PlayerShoot::OnSwitchScope(bool on)
{
    if (!currentWeapon)
        return;
    // Applies to both directions of the switch: continuous fire begins with focus, not with the
    // scope itself.
    if (IsContinuous(CurrentCategory()))
        StopAutoFire();
    if (!on && _ammo <= 0)
        Reload();
}

void PlayerShoot::OnSwitchScopeFocus(bool activated)
{
    if (!currentWeapon)
        return;
    const WeaponCategory category = CurrentCategory();
    // Gaining focus fires only continuous weapons. A sniper does nothing here and shoots once when
    // focus is lost.
    if (activated)
    {
        if (IsContinuous(category))
            StartAutoFire();
        return;
    }
    const Controls::ScopeController* scope = Controls::ScopeController::Instance.Get();
    const bool forced = scope && scope->ForceScopeOff();
    // The release fires; a cancel ends the scope without a shot, and an empty
    // magazine or an ended level fires nothing.
    if (!forced && IsOneShot(category) && CanShoot())
        Shoot();
    if (IsContinuous(category))
        StopAutoFire();
}

void PlayerShoot::StartAutoFire()
{
    // A second routine beside the first would double the rate of fire.
    if (_shootCo.IsRunning())
        return;
    _shootCo = StartRoutine(AutoFire());
}

void PlayerShoot::StopAutoFire()
{
    if (_shootCo.IsRunning())
        StopRoutine(_shootCo);
}

Engine::Routine PlayerShoot::AutoFire()
{
    // Both conditions are read again after each wait, so a reload or an ended level takes effect
    // before the next shot.
    while (_ammo > 0 && _canShoot)
    {
        Shoot();
        const Weapons::Weapon* weapon = currentWeapon.Get();
        // FireRate is the pause between shots, so a larger value fires more slowly. The pause also
        // follows the last shot: 3 rounds wait three times before the loop ends.
        co_await Engine::Wait(weapon && weapon->config ? weapon->config->FireRate() : 0.0f);
    }
    // Reached only when the loop ends by itself, since StopAutoFire ends the routine before this
    // point. Once the scope goes off, OnSwitchScope starts the reload if the magazine is empty.
    co_await Engine::Wait(AutoFireCancelDelay);
    if (Controls::ScopeController* scope = Controls::ScopeController::Instance.Get())
        scope->CancelScope();
}
} // namespace Player
