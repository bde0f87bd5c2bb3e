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
// Plays the body's reload, picked by the weapon's animation index.
class PlayerAnimator : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<PlayerAnimator>& type);
    static constexpr int ReloadId = Engine::Animator::StringToHash("Reload");
    static constexpr int ReloadIndexId = Engine::Animator::StringToHash("ReloadIndex");

    // Left empty in content: the animator on this object.
    Engine::Ref<Engine::Animator> animator;

    void OnCreate() override;
    void PlayReload(int index);
};
} // namespace Player
