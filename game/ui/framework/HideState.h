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
// Placed on the state(s) of a screen's hide animation: says when the hide
// starts and when the view is hidden (the clip ran out or the state was left,
// whichever comes first, once per entry).
class HideState final : public Engine::StateMachineBehaviour
{
public:
    static constexpr const char* RegisteredName = "HideState";

    Engine::Ref<Engine::Animator> animator;
    bool wasExited = false;
    Engine::Event<> OnHideBegin;
    Engine::Event<> OnHideEnd;

    void OnStateEnter(Engine::Animator& source, const Engine::AnimatorStateInfo& state) override;
    void OnStateUpdate(Engine::Animator& source, const Engine::AnimatorStateInfo& state,
                       float normalisedTime) override;
    void OnStateExit(Engine::Animator& source, const Engine::AnimatorStateInfo& state) override;

private:
    bool IsOwner(const Engine::Animator& source) const;
    void Exit();
};
} // namespace Module::Ui
