#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/bots/BotBase.h"
#include "game/bots/EnemyShoot.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Bots
{
// An armed bot (enemies and bosses): when alerted it runs its path if it has
// one and opens fire at the end of it, or opens fire shortly after the alert
// when it has none. It stops its patrol as soon as it starts shooting.
class EnemyBase : public BotBase
{
public:
    static void Describe(Engine::TypeBuilder<EnemyBase>& type);

    // From the alert to the first aim when the bot does not run first, game time.
    static constexpr float ShootDelayAfterReact = 0.2f;

    EnemyShoot* Shoot() const { return _shoot.Get(); }

    void Start() override;
    void OnDestroy() override;

    void Initialize() override;
    void OnDie() override;
    void StopAll() override;
    void OnReactZoneTriggered() override;
    void ExitCar(int part) override;

private:
    Engine::Routine DelayedShoot();
    void OnShootStarted();
    void OnMoveEnded();

    Engine::Ref<EnemyShoot> _shoot;
    // The alert's pending start of fire, stopped by the level's end so a
    // frozen bot never opens fire.
    Engine::RoutineHandle _delayedShootCo;
    Engine::Ref<EnemyShoot> _listenedShoot;
    Engine::Ref<Entities::BotMove> _listenedMove;
    bool _enemySubscribed = false;
};
} // namespace Bots
