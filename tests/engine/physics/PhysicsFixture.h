/*
 * Gives physics tests a world, short builders for colliders and bodies, and a text log of contact
 * callbacks. The builders create an object, add a component and return a reference, so a test can
 * adjust it before the next step. Listeners write into one shared vector, which keeps the order in
 * which different objects were called. Physics settings are static and outlast a test, so they are
 * reset both before and after it.
 */
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

// Writes every contact callback its object receives as "TriggerEnter Other".
class ContactLog : public Engine::Component
{
public:
    // Not owned. While it is null no text is written, but collisions are still collected.
    std::vector<std::string>* lines = nullptr;
    // Copies for tests that need more than the text. The pointers inside them are usable only as
    // long as the objects they refer to exist.
    std::vector<Engine::Collision> collisions;

    void OnTriggerEnter(Engine::Collider& other) override { Write("TriggerEnter", other); }
    void OnTriggerExit(Engine::Collider& other) override { Write("TriggerExit", other); }
    void OnCollisionEnter(const Engine::Collision& c) override
    {
        collisions.push_back(c);
        Write("CollisionEnter", *c.collider);
    }
    void OnCollisionExit(const Engine::Collision& c) override { Write("CollisionExit", *c.collider); }

private:
    // Builds "Receiver Event Other", for example "Zone TriggerEnter Mover". Both names are read at
    // the time of the callback.
    void Write(const char* what, Engine::Collider& other)
    {
        if (lines)
            lines->push_back(GetSceneObject().GetName() + " " + what + " " +
                             other.GetSceneObject().GetName());
    }
};

// A world with a physics system, one fixed step per frame of 0.02 s, and a
// shared log of contact callbacks.
class PhysicsFixture : public TestWorld
{
public:
    static constexpr float StepTime = 0.02f;

    PhysicsFixture() { Engine::Physics::ResetSettings(); }
    ~PhysicsFixture() override
    {
        // The objects go while contacts still exists. Left to the base class destructor, the logs
        // would outlive the vector they point to.
        DestroyAllObjects();
        Engine::Physics::ResetSettings();
    }

    Engine::PhysicsWorld& World() { return Engine::PhysicsWorld::Of(engine); }
    // Frames(50) is one second of simulated time.
    void Frames(int count = 1) { Step(count, StepTime); }

    Engine::SceneObject& Place(const std::string& name, glm::vec3 position,
                               Engine::SceneObject* parent = nullptr)
    {
        Engine::SceneObject& object = CreateObject(name, parent);
        // Set after parenting and in world space: a child placed at y = 11 under a parent at y =
        // 10 ends up at 11, not 21.
        object.GetTransform().SetPosition(position);
        return object;
    }
    // The size is the full edge length, so a size of 2 reaches 1 from the centre.
    Engine::BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                             bool trigger = false, Engine::SceneObject* parent = nullptr)
    {
        auto* box = Place(name, position, parent).AddComponent<Engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return *box;
    }
    Engine::SphereCollider& Sphere(const std::string& name, glm::vec3 position, float radius = 0.5f,
                                   bool trigger = false, Engine::SceneObject* parent = nullptr)
    {
        auto* sphere = Place(name, position, parent).AddComponent<Engine::SphereCollider>();
        sphere->radius = radius;
        sphere->isTrigger = trigger;
        return *sphere;
    }
    Engine::Rigidbody& Body(Engine::Collider& collider, bool kinematic = false)
    {
        auto* body = collider.GetSceneObject().AddComponent<Engine::Rigidbody>();
        body->isKinematic = kinematic;
        return *body;
    }
    // Only the component's scene object is used, so a collider or a body will do. The log hears
    // what that object receives.
    ContactLog& Listen(Engine::Component& on)
    {
        auto* log = on.GetSceneObject().AddComponent<ContactLog>();
        log->lines = &contacts;
        return *log;
    }
    Engine::SceneObject& Ground()
    {
        // The centre at -0.5 and the height of 1 put the top face at y = 0, so a resting shape's
        // height equals its half extent. It has no body and stays static.
        return Box("Ground", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(100.0f, 1.0f, 100.0f)).GetSceneObject();
    }

    std::vector<std::string> contacts;
};
