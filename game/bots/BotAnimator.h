#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/bots/IMoveAnimation.h"
#include "game/bots/MoveType.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Bots
{
// A bot's animation driver: turns what the bot does into the parameters of
// the character controller on the same object. Parameter ids are hashed once.
class BotAnimator : public Engine::Component, public Entities::IMoveAnimation
{
public:
    static void Describe(Engine::TypeBuilder<BotAnimator>& type);

    static constexpr int IdleId = Engine::Animator::StringToHash("Idle");
    static constexpr int IdleIndexId = Engine::Animator::StringToHash("IdleIndex");
    static constexpr int AnimationsIndexId = Engine::Animator::StringToHash("AnimationsIndex");
    static constexpr int ShootIndexId = Engine::Animator::StringToHash("ShootIndex");
    static constexpr int ReactIndexId = Engine::Animator::StringToHash("ReactIndex");
    static constexpr int AttackReactId = Engine::Animator::StringToHash("AttackReact");
    static constexpr int ShootId = Engine::Animator::StringToHash("Shoot");
    static constexpr int ShootIdleId = Engine::Animator::StringToHash("ShootIdle");
    static constexpr int MoveIndexId = Engine::Animator::StringToHash("MoveIndex");
    static constexpr int MoveId = Engine::Animator::StringToHash("Move");
    static constexpr int CarPartId = Engine::Animator::StringToHash("CarPart");
    static constexpr int CarSitId = Engine::Animator::StringToHash("CarSit");
    static constexpr int CarExitId = Engine::Animator::StringToHash("CarExit");
    // Idle variants drawn from [0, IdleVariants).
    static constexpr int IdleVariants = 4;

    void OnCreate() override;

    void PlayIdle() override;
    // Also draws the idle variant, so bots of one set do not idle in step.
    void SetAnimationsIndex(int index);
    void SetShootIndex(int index);
    void PlayReact();
    void PlayShoot();
    void PlayShootIdle();
    void PlayWalk();
    void PlayRun();
    void PlayMove(MoveType moveType) override;
    void PlaySitInTheCar(int part);
    void PlayExitTheCar(int part);

    Engine::Animator* GetAnimator() const { return _animator.Get(); }

private:
    void SetMoveIndex(int index);

    Engine::Ref<Engine::Animator> _animator;
};
} // namespace Bots
