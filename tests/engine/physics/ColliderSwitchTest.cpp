#include "tests/engine/physics/PhysicsFixture.h"

#include <functional>

namespace
{
using Lines = std::vector<std::string>;

// Colliders switched off and on again, as pooled projectiles are at every
// shot: a switched-off collider keeps what it had built for the world, which
// must not show in contacts, queries or counts.
class ColliderSwitchTest : public PhysicsFixture
{
protected:
    static constexpr int ShotLayer = 8;

    // Whether a ray that sees only the shot's layer hits the collider.
    bool RayHits(const Engine::Collider& target, glm::vec3 from, glm::vec3 direction)
    {
        Engine::RaycastHit hit;
        return World().Raycast(from, direction, 100.0f, Engine::LayerMask{1u << ShotLayer}, hit,
                               Engine::QueryTriggerInteraction::Collide) &&
               hit.collider == &target;
    }
};

// Runs a function on each trigger exit its object hears.
class ExitHook : public Engine::Component
{
public:
    std::function<void(Engine::Collider&)> onExit;
    void OnTriggerExit(Engine::Collider& other) override
    {
        if (onExit)
            onExit(other);
    }
};

TEST_F(ColliderSwitchTest, SwitchedBackOnItMeetsOnlyWhatIsWhereItNowStands)
{
    // A projectile's trigger: it leaves the first zone when switched off, is
    // carried past a thin sheet while off, and enters the far zone when on.
    auto& nearZone = Box("Near", {0, 0, 0}, glm::vec3(2.0f), true);
    auto& sheet = Box("Sheet", {0, 0, 10}, glm::vec3(4.0f, 4.0f, 0.05f), true);
    auto& farZone = Box("Far", {0, 0, 20}, glm::vec3(2.0f), true);
    auto& shot = Sphere("Shot", {0, 0, 0}, 0.1f, true);
    shot.GetSceneObject().SetLayer(ShotLayer);
    Body(shot, true);
    Listen(nearZone);
    Listen(sheet);
    Listen(farZone);
    Frames();
    ASSERT_EQ(contacts, (Lines{"Near TriggerEnter Shot"}));
    const std::size_t registered = World().ColliderCount();

    contacts.clear();
    shot.SetEnabled(false);
    EXPECT_EQ(contacts, (Lines{"Near TriggerExit Shot"}));
    EXPECT_EQ(World().ColliderCount(), registered - 1);
    EXPECT_FALSE(RayHits(shot, {0, 5, 0}, {0, -1, 0})) << "a switched-off collider is out of the queries";
    EXPECT_FALSE(RayHits(shot, {0, 5, 20}, {0, -1, 0}));
    shot.GetTransform().SetPosition({0, 0, 20});
    Frames(2);
    EXPECT_EQ(contacts, (Lines{"Near TriggerExit Shot"})) << "nothing met while off";

    shot.SetEnabled(true);
    Frames(2);
    EXPECT_EQ(contacts, (Lines{"Near TriggerExit Shot", "Far TriggerEnter Shot"}))
        << "no sweep through the sheet from where it was switched off";
    EXPECT_EQ(World().ColliderCount(), registered);
    EXPECT_TRUE(RayHits(shot, {0, 5, 20}, {0, -1, 0}));
    EXPECT_FALSE(RayHits(shot, {0, 5, 0}, {0, -1, 0}));

    // And a second round trip the same way, off and on within one frame.
    contacts.clear();
    shot.SetEnabled(false);
    shot.GetTransform().SetPosition({0, 0, 0});
    shot.SetEnabled(true);
    Frames(2);
    EXPECT_EQ(contacts, (Lines{"Far TriggerExit Shot", "Near TriggerEnter Shot"}));
}

TEST_F(ColliderSwitchTest, SwitchedBackOnWhereItWasItMeetsWhatCameInMeanwhile)
{
    // An alert zone off while a bot walks in; on again, it feels the bot
    // standing there, though neither moves any more.
    auto& zone = Box("Zone", {0, 0, 0}, glm::vec3(2.0f), true);
    auto& walker = Sphere("Walker", {0, 0, 10}, 0.5f);
    Body(walker, true);
    Listen(zone);
    Frames();
    zone.SetEnabled(false);
    Frames(3);
    walker.GetTransform().SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_TRUE(contacts.empty());

    zone.SetEnabled(true);
    Frames(2);
    EXPECT_EQ(contacts, (Lines{"Zone TriggerEnter Walker"}));
}

TEST_F(ColliderSwitchTest, ASwitchedOffColliderGoesWithWhatItBelongsTo)
{
    struct Case
    {
        const char* name;
        std::function<void(Engine::Collider&)> whileOff;
        bool switchBackOn;
        std::size_t collidersAfter; // besides the zone
        bool rayHitsAfter;
    };
    const Case cases[] = {
        {"object destroyed", [](Engine::Collider& c) { c.GetEngine().Destroy(c.GetSceneObject()); }, false, 0,
         false},
        {"collider destroyed", [](Engine::Collider& c) { c.GetEngine().Destroy(c); }, false, 0, false},
        {"rigid body destroyed, then on again",
         [](Engine::Collider& c)
         { c.GetEngine().Destroy(*c.GetSceneObject().GetComponent<Engine::Rigidbody>()); },
         true, 1, true},
        {"object deactivated and activated", [](Engine::Collider& c) { c.GetSceneObject().SetActive(false); },
         true, 1, true},
        {"turned solid while off", [](Engine::Collider& c) { c.isTrigger = false; }, true, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Box("Zone", {0, 0, 0}, glm::vec3(2.0f), true);
        auto& shot = Sphere("Shot", {0, 0, 5}, 0.2f, true);
        shot.GetSceneObject().SetLayer(ShotLayer);
        Body(shot, true);
        Frames();
        shot.SetEnabled(false);
        c.whileOff(shot);
        Frames();
        if (c.switchBackOn)
        {
            shot.GetSceneObject().SetActive(true);
            shot.SetEnabled(true);
            Frames();
        }
        EXPECT_EQ(World().ColliderCount(), 1 + c.collidersAfter);
        if (c.switchBackOn)
        {
            EXPECT_EQ(RayHits(shot, {0, 5, 5}, {0, -1, 0}), c.rayHitsAfter);
        }
        DestroyAllObjects();
        Frames();
        EXPECT_EQ(World().ColliderCount(), 0u);
    }
    // Parked colliders left for the engine's shutdown are released with it.
    auto& left = Sphere("Left", {0, 0, 5}, 0.2f, true);
    Body(left, true);
    Frames();
    left.SetEnabled(false);
}

TEST_F(ColliderSwitchTest, AnExitCallbackMaySwitchOffAnotherTouchingCollider)
{
    // Switching one shot off tells the zone, whose exit handler switches the
    // other shot off too: each exit is heard once, in order.
    auto& zone = Box("Zone", {0, 0, 0}, glm::vec3(4.0f), true);
    auto& first = Sphere("First", {-1, 0, 0}, 0.2f, true);
    auto& second = Sphere("Second", {1, 0, 0}, 0.2f, true);
    Body(first, true);
    Body(second, true);
    Listen(zone);
    auto* hook = zone.GetSceneObject().AddComponent<ExitHook>();
    hook->onExit = [&](Engine::Collider& other)
    {
        if (&other == &first)
            second.SetEnabled(false);
    };
    Frames();
    ASSERT_EQ(contacts, (Lines{"Zone TriggerEnter First", "Zone TriggerEnter Second"}));

    contacts.clear();
    first.SetEnabled(false);
    Frames();
    EXPECT_EQ(contacts, (Lines{"Zone TriggerExit First", "Zone TriggerExit Second"}));
    EXPECT_EQ(World().ContactCount(), 0u);
}
} // namespace
