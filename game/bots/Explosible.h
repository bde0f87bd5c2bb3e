#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/IExplosible.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Entities
{
// Something a blast sets off (a bot, a car, a barrel). When it explodes it
// tells its owner, throws its loose parts away from the blast and switches
// itself off so that no later blast reaches it again.
class Explosible : public Engine::Component, public IExplosible
{
public:
    static void Describe(Engine::TypeBuilder<Explosible>& type);

    Engine::Event<glm::vec3> OnExplode;

    bool explodeBodies = true;
    std::vector<Engine::Ref<Engine::Rigidbody>> rigidbodies;
    // Given a capsule and a rigid body at the moment of the blast.
    std::vector<Engine::Ref<Engine::SceneObject>> customRigidbodies;
    float colliderHeight = 2.0f;
    glm::vec3 colliderCenter{0.0f, 1.0f, 0.0f};
    float force = 5.0f;
    float radius = 10.0f;
    float upwards = 2.0f;

    bool Exploded() const { return _exploded; }
    float Force() const { return force; }
    float Upwards() const { return upwards; }

    void OnCreate() override;
    // Callers that must not explode it twice test Exploded first; the
    // collider going off keeps later blasts away.
    void Explode(glm::vec3 origin) override;
    void Toggle(bool on);

private:
    void ThrowBodies(glm::vec3 origin);

    Engine::Ref<Engine::Collider> _collider;
    bool _exploded = false;
};
} // namespace Entities
