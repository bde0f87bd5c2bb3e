#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/bots/Explosible.h"
#include "game/bots/RagdollController.h"
#include "game/combat/EntityReact.h"
#include "game/combat/FxEnum.h"
#include "game/common/CollisionNotifier.h"

#include <glm/vec3.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Bots
{
class BotHealth;

// How a bot takes hits: one counting hit per cooldown, head shots weighed,
// blood and head-shot effects, the death throw of the ragdoll, blasts, and
// the react zone around the bot that alerts it when a shot or an explosive
// passes close.
class BotReact : public Entities::EntityReact
{
public:
    static void Describe(Engine::TypeBuilder<BotReact>& type);

    static constexpr const char* BulletTag = "Bullet";
    static constexpr const char* OutExplosiveTag = "OutExplosive";
    // Upward lift of the death throw, as a multiple of its force.
    static constexpr float DieUpForce = 2.0f;
    static constexpr float EffectPlayTime = 1.0f;

    Engine::Event<> OnReactZoneTriggered;

    Engine::Ref<Helpers::CollisionNotifier> reactZone;
    // Kept within [1, 5] by the designers.
    float headShotDamageMultiplier = 2.0f;
    Engine::Ref<Entities::Explosible> explosible;
    Engine::Ref<Entities::RagdollController> ragdollController;
    float dieForce = 200.0f;

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    void Initialize(BotHealth& health, Engine::SceneObject* centerPoint);

    void AttackedBody(float damage, glm::vec3 hitPoint, BodyPart part) override;
    // Resizes the box of the first hit zone of `part`; other shapes keep theirs.
    void ChangeAttackableSize(glm::vec3 size, glm::vec3 position, BodyPart part);
    // The react zone, and unless onlyReactZone also every hit zone.
    void SwitchState(bool activate, bool onlyReactZone);
    void SwitchState(bool activate) override { SwitchState(activate, false); }
    void SwitchExplosible(bool activate);
    void Explode(glm::vec3 position);

    bool CanReceiveAttack() const { return _canReceiveAttack; }
    glm::vec3 HitPoint() const { return _hitPoint; }
    Engine::Collider* ZoneCollider() const { return _zoneCollider.Get(); }
    static constexpr float AttackCooldown = 0.5f;

private:
    void OnZoneTriggerEnter(Engine::Collider& other);
    void OnHealthDie();
    void OnExplode(glm::vec3 point);
    void SpawnFX(FxEnum fx, glm::vec3 position);

    Engine::Ref<BotHealth> _health;
    Engine::Ref<Engine::SceneObject> _centerPoint;
    Engine::Ref<Engine::Collider> _zoneCollider;
    float _attackCooldown = AttackCooldown;
    bool _canReceiveAttack = true;
    glm::vec3 _hitPoint{0.0f};
    Engine::Tween _cooldownTween;
    // What we listen to, so the same sources are left on destruction.
    Engine::Ref<Helpers::CollisionNotifier> _listenedZone;
    Engine::Ref<Entities::Explosible> _listenedExplosible;
};
} // namespace Bots
