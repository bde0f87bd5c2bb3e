/*
 * Checks that the notifier passes on the physics contacts of its own object, and that the custom
 * one settles on the right collider. Record turns the four events into lines of text in order of
 * arrival, so a test compares the whole sequence, and an extra, missing or misplaced event fails
 * it. The contacts come from real physics steps: a test moves a body, steps, and lets the engine
 * raise the events.
 */
#include "game/common/CollisionNotifier.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/common/CustomCollisionNotifier.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

class CollisionNotifierTest : public TestWorld
{
protected:
    ~CollisionNotifierTest() override { DestroyAllObjects(); }

    // Subscribes to all four events, writing "<event> <other object>".
    void Record(Helpers::CollisionNotifier& notifier)
    {
        // The handlers outlive this call, so they capture this helper by copy and not by
        // reference.
        auto name = [](Engine::Collider& c) { return c.GetSceneObject().GetName(); };
        connections.push_back(notifier.OnCustomTriggerEnter.Subscribe(
            [this, name](Engine::Collider& c) { lines.push_back("TriggerEnter " + name(c)); }));
        connections.push_back(notifier.OnCustomTriggerExit.Subscribe(
            [this, name](Engine::Collider& c) { lines.push_back("TriggerExit " + name(c)); }));
        connections.push_back(notifier.OnCustomCollisionEnter.Subscribe(
            [this, name](const Engine::Collision& c)
            { lines.push_back("CollisionEnter " + name(*c.collider)); }));
        connections.push_back(notifier.OnCustomCollisionExit.Subscribe(
            [this, name](const Engine::Collision& c)
            { lines.push_back("CollisionExit " + name(*c.collider)); }));
    }

    // Declared before the connections and so destroyed after them: no handler is still subscribed
    // when the lines it writes to go away.
    Lines lines;
    std::vector<Engine::ScopedConnection> connections;
};

TEST_F(CollisionNotifierTest, RelaysTriggerContactsOfItsObject)
{
    auto& zoneObject = CreateObject("Zone");
    auto* zone = zoneObject.AddComponent<Engine::SphereCollider>();
    zone->isTrigger = true;
    auto& notifier = *zoneObject.AddComponent<Helpers::CollisionNotifier>();
    Record(notifier);

    auto& bullet = CreateObject("Bullet");
    bullet.GetTransform().SetPosition({0, 0, -5});
    bullet.AddComponent<Engine::SphereCollider>()->radius = 0.1f;
    // Kinematic, so only the positions set below move it, and gravity does not.
    bullet.AddComponent<Engine::Rigidbody>()->isKinematic = true;
    // Each position gets a physics step of its own: outside, inside, outside. Without the middle
    // one the bullet would jump from -5 to 5.
    Step(1, 0.02f);
    bullet.GetTransform().SetPosition({0, 0, 0});
    Step(1, 0.02f);
    bullet.GetTransform().SetPosition({0, 0, 5});
    Step(1, 0.02f);
    EXPECT_EQ(lines, (Lines{"TriggerEnter Bullet", "TriggerExit Bullet"}));
}

TEST_F(CollisionNotifierTest, RelaysCollisionsOfItsObject)
{
    auto& ground = CreateObject("Ground");
    // Half a unit down with a height of one, which puts the top of the ground at y = 0.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<Engine::BoxCollider>()->size = {10, 1, 10};
    Record(*ground.AddComponent<Helpers::CollisionNotifier>());

    auto& crate = CreateObject("Crate");
    crate.GetTransform().SetPosition({0, 1, 0});
    crate.AddComponent<Engine::BoxCollider>();
    crate.AddComponent<Engine::Rigidbody>();
    // Long enough for the crate to fall and then lie on the ground for a while; contact that lasts
    // must not add further enter lines.
    StepSeconds(1.5f, 0.02f);
    // Lifting the crate well clear ends the contact in the next step.
    crate.GetTransform().SetPosition({0, 5, 0});
    Step(1, 0.02f);
    EXPECT_EQ(lines, (Lines{"CollisionEnter Crate", "CollisionExit Crate"}));
}

TEST_F(CollisionNotifierTest, CustomNotifierTakesItsOwnColliderUnlessOneWasSet)
{
    auto& own = CreateObject("Own");
    auto* ownCollider = own.AddComponent<Engine::BoxCollider>();
    auto* taken = own.AddComponent<Helpers::CustomCollisionNotifier>();
    // Read without a step in between, so the collider must be picked up as the component is added.
    EXPECT_EQ(taken->GetCollider(), ownCollider);

    // Set before creation (as the scene does), the given collider stays.
    auto& holder = CreateObject("Holder");
    // While the object is inactive the new component is not yet awake, which leaves time to set
    // its collider. The holder has a box of its own, so a notifier that ignored the given one
    // would be caught.
    holder.SetActive(false);
    holder.AddComponent<Engine::BoxCollider>();
    auto* kept = holder.AddComponent<Helpers::CustomCollisionNotifier>();
    kept->SetCollider(ownCollider);
    holder.SetActive(true);
    EXPECT_EQ(kept->GetCollider(), ownCollider);

    auto& bare = CreateObject("Bare");
    // Without a collider to take, the notifier is still created and reports null.
    EXPECT_EQ(bare.AddComponent<Helpers::CustomCollisionNotifier>()->GetCollider(), nullptr);
}
} // namespace
