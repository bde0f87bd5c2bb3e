#pragma once

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Animator;
}

namespace Module::Ui
{
// Placed on the state(s) of a screen's show animation: says when the show
// starts and when it is over (the clip ran out or the state was left,
// whichever comes first, once per entry).
class ShowState final : public Engine::StateMachineBehaviour
{
public:
    static constexpr const char* RegisteredName = "ShowState";

    Engine::Ref<Engine::Animator> animator;
    bool wasExited = false;
    Engine::Event<> OnStateEntered;
    Engine::Event<> OnStateExited;

    void OnStateEnter(Engine::Animator& source, const Engine::AnimatorStateInfo& state) override;
    void OnStateUpdate(Engine::Animator& source, const Engine::AnimatorStateInfo& state,
                       float normalisedTime) override;
    void OnStateExit(Engine::Animator& source, const Engine::AnimatorStateInfo& state) override;

private:
    bool IsOwner(const Engine::Animator& source) const;
    void Exit();
};
} // namespace Module::Ui
