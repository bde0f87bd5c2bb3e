#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/combat/Bullet.h"
#include "game/combat/FxEnum.h"
#include "game/common/PoolSystem.h"
#include "game/weapons/WeaponConfig.h"

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Player
{
class HandsAnimator;
}

namespace Weapons
{
// An equipped weapon: its model in the hands and its model seen through the
// scope, their muzzles, the recoil kick, and the pool of its projectiles. The
// shooter decides where a shot lands; the weapon hands out a projectile and
// relays its arrival.
class Weapon : public Helpers::PoolSystem<Bullet>
{
public:
    static void Describe(Engine::TypeBuilder<Weapon>& type);

    static constexpr const char* BulletPoolKey = "Bullet";
    static constexpr float LaunchFxPlayTime = 1.0f;

    Engine::Event<glm::vec3, bool> OnTargetShoot;

    // The upgraded weapon, set by the provider right after instantiation. It
    // lives in the weapons controller for the whole level.
    WeaponConfig* config = nullptr;
    Engine::Ref<Engine::SceneObject> handVariant;
    Engine::Ref<Engine::SceneObject> handLaunchPoint;
    Engine::Ref<Engine::SceneObject> aimVariant;
    Engine::Ref<Engine::SceneObject> aimLaunchPoint;
    Engine::Ref<Player::HandsAnimator> handsAnimator;
    Engine::Ref<Engine::SceneObject> recoilTarget;

    const SO::WeaponData* Data() const { return config ? config->data.get() : nullptr; }
    std::shared_ptr<const SO::WeaponData> DataShared() const
    {
        return config ? config->data : std::shared_ptr<const SO::WeaponData>{};
    }
    float ShootForce() const { return Data() ? Data()->shootForce : 0.0f; }
    FxEnum ShootFX() const { return Data() ? Data()->shootFX : FxEnum::None; }

    void Initialize(Engine::SceneObject& shooter, Engine::SceneObject* handHolder, bool includeAim,
                    Engine::SceneObject* aimHolder);
    // Null, with an error, when the weapon has no projectile template.
    Bullet* SpawnBullet(const Engine::SceneObject& launchPoint);
    void Recoil();
    void PlayLaunchFX();
    void PlayLaunchFX(FxEnum fxEnum);
    void ResetHandPlacement();
    void DestroySetup();

    // Projectiles launched and not yet back in the pool.
    std::size_t InFlightCount() const { return _inFlight.size(); }

    void OnDestroy() override;

private:
    static void MoveKeepingLocal(Engine::SceneObject& object, Engine::SceneObject& parent);
    void OnBulletRemoved(Bullet& bullet);
    void RelayTargetShoot(glm::vec3 hitPoint, bool hitCollider);
    void Unsubscribe(Bullet& bullet);

    glm::vec3 _startRecoilRot{0.0f};
    Engine::Tween _recoilTween;
    // Kept so that a weapon destroyed mid-shot leaves no handler behind on
    // projectiles that outlive it.
    std::vector<Engine::Ref<Bullet>> _inFlight;
};
} // namespace Weapons
