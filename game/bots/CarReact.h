#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "game/combat/Attackable.h"
#include "game/combat/EntityHealth.h"
#include "game/combat/FxEnum.h"
#include "game/combat/IReact.h"

#include <glm/vec3.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Entities
{
// A car's reaction to hits: its body collider's hits become damage, and the
// car smokes more the lower its health falls, then burns.
class CarReact : public Engine::Component, public IReact
{
public:
    static void Describe(Engine::TypeBuilder<CarReact>& type);

    // Health shares where the damage shows.
    static constexpr float SmokeBelow = 0.7f;
    static constexpr float BurnBelow = 0.4f;
    // Smoke particles at the top of the smoke band, growing to just under
    // MinSmoke + SmokeGrowth at its bottom.
    static constexpr int MinSmoke = 5;
    static constexpr float SmokeGrowth = 20.0f;

    Engine::Event<> OnAttacked;

    Engine::Ref<Attackable> attackable;
    Engine::Ref<Engine::ParticleSystem> smokeFX;
    Engine::Ref<Engine::ParticleSystem> burnFX;
    // Sparks where a shot strikes the body; None shows nothing.
    FxEnum impactFX = FxEnum::None;
    static constexpr float ImpactPlayTime = 1.0f;

    // Stores the health and switches the hit collider off when it dies.
    void Initialize(EntityHealth& entityHealth);
    void Start() override;
    void OnDestroy() override;

    void Attacked(float damage, glm::vec3 hitPoint);

    Engine::Event<>& AttackedEvent() override { return OnAttacked; }

private:
    void UpdateDamageEffects();
    void OnHealthDie();

    Engine::Ref<EntityHealth> _health;
    Engine::Ref<EntityHealth> _listenedHealth;
    Engine::Ref<Attackable> _listenedAttackable;
};
} // namespace Entities
