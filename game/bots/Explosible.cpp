/*
 * Carries out one object's explosion: it marks itself, tells listeners, throws the loose bodies,
 * then disables its collider and itself. ThrowBodies first makes sure each custom object has a
 * rigid body and is listed, then pushes the whole list in one pass.
 */
#include "game/bots/Explosible.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"

namespace Entities
{
void Explosible::Describe(Engine::TypeBuilder<Explosible>& type)
{
    type.Name("Explosible")
        .Field("explodeBodies", &Explosible::explodeBodies)
        .Field("rigidbodies", &Explosible::rigidbodies)
        .Field("customRigidbodies", &Explosible::customRigidbodies)
        .Field("colliderHeight", &Explosible::colliderHeight)
        .Field("colliderCenter", &Explosible::colliderCenter)
        .Field("force", &Explosible::force)
        .Field("radius", &Explosible::radius)
        .Field("upwards", &Explosible::upwards);
}

void Explosible::OnCreate()
{
    _collider = GetComponent<Engine::Collider>();
}

void Explosible::Explode(glm::vec3 origin)
{
    // Set before the event because a listener may check it. ExplosiveAoe answers OnExplode by
    // exploding and sets off its explosible unless that already reads as exploded; a later flag
    // would throw the bodies twice.
    _exploded = true;
    OnExplode.Raise(origin);
    if (explodeBodies)
        ThrowBodies(origin);
    if (Engine::Collider* collider = _collider.Get())
        collider->SetEnabled(false);
    SetEnabled(false);
}

void Explosible::Toggle(bool on)
{
    // Changes the collider alone; the exploded flag and the component's enabled state stay as they
    // are.
    if (Engine::Collider* collider = _collider.Get())
        collider->SetEnabled(on);
}

void Explosible::ThrowBodies(glm::vec3 origin)
{
    for (const Engine::Ref<Engine::SceneObject>& ref : customRigidbodies)
    {
        Engine::SceneObject* object = ref.Get();
        if (!object)
            continue;
        // A second blast reuses the body the first one gave, since an object
        // carries one rigid body at most.
        Engine::Rigidbody* body = object->GetComponent<Engine::Rigidbody>();
        if (!body)
        {
            auto* capsule = object->AddComponent<Engine::CapsuleCollider>();
            capsule->height = colliderHeight;
            capsule->center = colliderCenter;
            body = object->AddComponent<Engine::Rigidbody>();
            // The object is thrown without tumbling.
            body->constraints = Engine::RigidbodyConstraints::FreezeRotation;
        }
        bool listed = false;
        // A body listed twice would get the explosion force twice in the loop below.
        for (const Engine::Ref<Engine::Rigidbody>& known : rigidbodies)
            listed = listed || known.Get() == body;
        if (!listed)
            rigidbodies.emplace_back(body);
    }
    for (const Engine::Ref<Engine::Rigidbody>& ref : rigidbodies)
    {
        Engine::Rigidbody* body = ref.Get();
        if (!body)
            continue;
        // Parts may be hidden until the blast, so they are shown first. A kinematic body ignores
        // forces, so that is switched off before the push, and clearing the velocity leaves the
        // blast alone to decide the throw.
        body->GetSceneObject().SetActive(true);
        body->isKinematic = false;
        body->SetVelocity({0.0f, 0.0f, 0.0f});
        body->AddExplosionForce(force, origin, radius, upwards);
    }
}
} // namespace Entities
