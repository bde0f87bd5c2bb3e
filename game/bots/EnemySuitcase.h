#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/SceneObject.h"
#include "game/bots/BotBase.h"
#include "game/bots/PathDisplay.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Bots
{
// A suitcase carrier: it runs for it as soon as play starts and, after a
// short wait at the end of its path, escapes, which loses the level unless
// the player brings it down first.
class EnemySuitcase : public BotBase
{
public:
    static void Describe(Engine::TypeBuilder<EnemySuitcase>& type);

    // The carrier's body, as the lose camera looks at it.
    Engine::Event<Engine::SceneObject*> OnEscaped;

    float cooldownDelayOnEscape = 3.0f;
    Engine::Ref<Entities::PathDisplay> pathDisplay;

    void Start() override;
    void OnDestroy() override;
    void OnDie() override;

    bool IsEscaping() const { return _escapeCo.IsRunning(); }

private:
    void OnGameStarted();
    void OnReachedEnd();
    Engine::Routine Escape();

    Engine::RoutineHandle _escapeCo;
    Engine::Ref<Controls::GameControl> _listenedControl;
    Engine::Ref<Entities::BotMove> _listenedMove;
};
} // namespace Bots
