#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Player
{
// Plays the hands' recoil when a weapon fires.
class HandsAnimator : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<HandsAnimator>& type);
    static constexpr int RecoilId = Engine::Animator::StringToHash("Recoil");

    // Left empty in content: the animator on this object.
    Engine::Ref<Engine::Animator> animator;

    void OnCreate() override;
    void PlayRecoil();
};
} // namespace Player
