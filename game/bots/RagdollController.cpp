/*
 * Collects the rigid bodies and colliders under the hips in OnCreate; later switches and throws
 * work on those two lists. OnCreate ends by putting the character in its animated state. ThrowBody
 * applies a force but does not switch the state, so ChangeRagDollState(true) has to come first for
 * the push to move anything, as kinematic bodies ignore forces.
 */
#include "game/bots/RagdollController.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Entities
{
void RagdollController::Describe(Engine::TypeBuilder<RagdollController>& type)
{
    type.Name("RagdollController")
        .Field("disableMainColl", &RagdollController::disableMainColl)
        .Field("hipsRoot", &RagdollController::hipsRoot)
        .Field("mainCollider", &RagdollController::mainCollider)
        .Field("ignoreColliders", &RagdollController::ignoreColliders);
}

// Climbs from the parent of the hips and stops at this object when it meets it, so an animator
// higher up, on something that carries the bot, is not taken. Returns null when there are no hips
// or no animator turns up.
Engine::Animator* RagdollController::FindAnimator() const
{
    if (Engine::Animator* own = GetComponent<Engine::Animator>())
        return own;
    // A bot's rig is an instance below the bot, with its animator on the
    // rig's root: the nearest one above the hips is the one posing them.
    const Engine::SceneObject* hips = hipsRoot.Get();
    if (!hips)
        return nullptr;
    for (const Engine::Transform* t = hips->GetTransform().GetParent(); t; t = t->GetParent())
    {
        if (Engine::Animator* animator = t->GetSceneObject().GetComponent<Engine::Animator>())
            return animator;
        if (&t->GetSceneObject() == &GetSceneObject())
            break;
    }
    return nullptr;
}

void RagdollController::OnCreate()
{
    anim = FindAnimator();
    // Emptied first, so a repeated call does not list the same bodies twice.
    _rigidBodies.clear();
    _colliders.clear();
    if (Engine::SceneObject* hips = hipsRoot.Get())
    {
        // Bones switched off for now still belong to the skeleton.
        for (Engine::Rigidbody* body : hips->GetComponentsInChildren<Engine::Rigidbody>(true))
            _rigidBodies.emplace_back(body);
        for (Engine::Collider* collider : hips->GetComponentsInChildren<Engine::Collider>(true))
        {
            const bool ignored = std::any_of(ignoreColliders.begin(), ignoreColliders.end(),
                                             [collider](const Engine::Ref<Engine::Collider>& ignore)
                                             { return ignore.Get() == collider; });
            if (!ignored)
                _colliders.emplace_back(collider);
        }
    }
    else
    {
        Engine::Log::Warning("ragdoll of '{}' has no hips root", GetName());
    }
    if (_rigidBodies.empty())
        Engine::Log::Warning("ragdoll of '{}' has no rigid bodies under its hips and cannot be thrown",
                             GetName());
    // Runs last because it needs anim and both lists filled.
    ChangeRagDollState(false);
}

void RagdollController::ChangeRagDollState(bool state)
{
    if (Engine::Animator* animator = anim.Get())
        animator->SetEnabled(!state);
    if (disableMainColl)
        if (Engine::Collider* main = mainCollider.Get())
            main->SetEnabled(!state);
    for (const Engine::Ref<Engine::Rigidbody>& ref : _rigidBodies)
        if (Engine::Rigidbody* body = ref.Get())
            body->isKinematic = !state;
    for (const Engine::Ref<Engine::Collider>& ref : _colliders)
        if (Engine::Collider* collider = ref.Get())
            collider->SetEnabled(state);
}

void RagdollController::ThrowBody(glm::vec3 point, float force, float upForce, Engine::ForceMode forceMode)
{
    Engine::Rigidbody* nearest = nullptr;
    float best = 1000.0f;
    for (const Engine::Ref<Engine::Rigidbody>& ref : _rigidBodies)
    {
        Engine::Rigidbody* body = ref.Get();
        if (!body)
            continue;
        // The first live body is the fallback: when all of them are 1000 units or more from the
        // point, none beats best and this one is thrown.
        if (!nearest)
            nearest = body;
        const float distance = glm::distance(body->GetTransform().GetPosition(), point);
        if (distance < best)
        {
            best = distance;
            nearest = body;
        }
    }
    if (!nearest)
    {
        Engine::Log::Warning("ragdoll of '{}' has no rigid body to throw", GetName());
        return;
    }

    // The offset runs from the body to the point, so its negative pushes away. For an offset of
    // (3, 4, 0), n is (0.6, 0.8, 0); with force 10 and upForce 0.5 the push is (-6, 5, 0), and
    // _throwDir, which leaves force out, becomes (-0.6, 0.5, 0).
    const glm::vec3 offset = point - nearest->GetTransform().GetPosition();
    const float length = glm::length(offset);
    // A point at the body's own position gives no direction; the zero vector avoids dividing by
    // zero and leaves only the lift.
    const glm::vec3 n = length < 0.00001f ? glm::vec3(0.0f) : offset / length;
    nearest->AddForce({-n.x * force, force * upForce, -n.z * force}, forceMode);
    _throwDir = {-n.x, upForce, -n.z};
}
} // namespace Entities
