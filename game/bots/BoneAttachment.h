#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec3.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Bots
{
// Moves its object onto a bone of the bot's rig when created, at an offset
// from it, so that what hangs below it (the weapon in the hand) follows the
// animation and falls with the ragdoll. The rig is an instance below the
// bot, so its template cannot place the object there itself.
class BoneAttachment : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<BoneAttachment>& type);

    Engine::Ref<Engine::SceneObject> bone;
    glm::vec3 localPosition{0.0f};
    // Euler angles in degrees, in the bone's space.
    glm::vec3 localRotation{0.0f};

    void OnCreate() override;
};
} // namespace Bots
