#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/tween/Tween.h"
#include "game/combat/PhysicalScope.h"
#include "game/combat/PlayerAnimator.h"
#include "game/combat/WeaponProvider.h"

#include <string>

namespace Engine
{
template <typename T> struct TypeBuilder;
class Camera;
class Collider;
class Routine;
} // namespace Engine

namespace Player
{
// The player's trigger finger: equips the level's weapon, counts the
// magazine, fires on the scope's signals (one shot on release for sniper
// rifles and rocket launchers, automatic fire while focused for rifles),
// reloads, and shows the impact where a shot lands.
class PlayerShoot : public Entities::WeaponProvider
{
public:
    static void Describe(Engine::TypeBuilder<PlayerShoot>& type);

    static constexpr float AutoFireCancelDelay = 0.2f;
    static constexpr float ShootFxPlayTime = 1.0f;

    Engine::Event<int> OnShoot;
    Engine::Event<float> OnReload;

    // Layers the aiming ray can hit, one bit per layer.
    int shootMask = -1;
    Engine::Ref<PhysicalScope> physicalScope;

    int Ammo() const { return _ammo; }
    bool CanShoot() const { return _ammo > 0 && _canShoot; }
    int MaxAmmo() const;
    std::string BulletIcon() const;
    bool AmmoAvailable() const { return _ammo > 0; }
    bool IsAutoFiring() const { return _shootCo.IsRunning(); }

    void Initialize(Engine::SceneObject* handHolder, PlayerAnimator* animator);

    void Shoot();
    void StopShoot(bool disableCompletely);
    void ChangeToLevelWeapon();
    void Reload();
    void CheckAmmo();

    void UpdateWeapon(Weapons::WeaponConfig& config) override;
    void DestroyCurrentWeapon() override;

    void Start() override;
    void OnDestroy() override;

private:
    static bool IsOneShot(WeaponCategory category);
    static bool IsContinuous(WeaponCategory category);
    WeaponCategory CurrentCategory() const;
    void ResetAmmo();
    void StartAutoFire();
    void StopAutoFire();
    Engine::Routine AutoFire();

    void OnSwitchScope(bool on);
    void OnSwitchScopeFocus(bool activated);
    void OnSelectItem(WeaponCategory category, int index);
    void OnTargetShoot(glm::vec3 hitPoint, bool hitCollider);

    Engine::RoutineHandle _shootCo;
    Engine::Ref<Engine::SceneObject> _handHolder;
    Engine::Ref<PlayerAnimator> _animator;
    Engine::Ref<Engine::Camera> _camera;
    int _ammo = 0;
    bool _canShoot = true;
    Engine::Tween _reloadTween;
    Engine::Ref<Weapons::Weapon> _listenedWeapon;
    bool _subscribed = false;
};
} // namespace Player
