/*
 * Tests which collider pairs produce trigger and collision callbacks, in what order they arrive
 * and when a contact ends. A test builds colliders through the fixture, attaches listeners that
 * append text to the shared contacts log, steps some frames and compares the log with the expected
 * lines. A line names the receiver first and the other side last, so the order of the lines is
 * part of what is checked. The table-driven tests run their cases in one engine, so a case clears
 * the log at its start and destroys its objects at its end.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <functional>

namespace
{
using Engine::Physics;
using Lines = std::vector<std::string>;

class ContactTest : public PhysicsFixture
{
};

// Destroys or switches things off from inside a callback.
class Meddler : public Engine::Component
{
public:
    std::function<void(Engine::Collider&)> onEnter;
    void OnTriggerEnter(Engine::Collider& other) override
    {
        // Calling an empty std::function throws std::bad_function_call, so a Meddler without a
        // handler has to stay quiet.
        if (onEnter)
            onEnter(other);
    }
};

TEST_F(ContactTest, TriggerEnterAndExitReachBothSides)
{
    auto& zone = Box("Zone", {0, 0, 0}, glm::vec3(2.0f), true);
    // The zone reaches from -1 to 1 on every axis and the sphere from z = -5.5 to -4.5, so the
    // first frame has nothing to report.
    auto& mover = Sphere("Mover", {0, 0, -5}, 0.5f);
    Body(mover, true);
    Listen(zone);
    Listen(mover);
    Frames();
    EXPECT_TRUE(contacts.empty());

    mover.GetTransform().SetPosition({0, 0, 0});
    // The mover rests inside the zone for three steps, yet one enter per side is expected: an
    // enter marks the start of a contact and is not repeated while it lasts.
    Frames(3);
    EXPECT_EQ(contacts, (Lines{"Zone TriggerEnter Mover", "Mover TriggerEnter Zone"}));
    EXPECT_EQ(World().ContactCount(), 1u);

    // Without this the comparison below would also see the two enter lines.
    contacts.clear();
    mover.GetTransform().SetPosition({0, 0, 5});
    Frames();
    EXPECT_EQ(contacts, (Lines{"Zone TriggerExit Mover", "Mover TriggerExit Zone"}));
}

TEST_F(ContactTest, PairsWithoutARigidBodyStaySilent)
{
    // Overlapping statics of every kind: no callbacks, no contact pairs.
    auto& a = Box("A", {0, 0, 0}, glm::vec3(2.0f), true);
    auto& b = Box("B", {0.5f, 0, 0}, glm::vec3(2.0f), false);
    auto& c = Sphere("C", {0, 0.5f, 0}, 1.0f, true);
    Listen(a);
    Listen(b);
    Listen(c);
    Frames(3);
    // B still overlaps A after this move. It shows that moving a collider that has no body does
    // not start a contact either.
    b.GetTransform().SetPosition({0, 0.2f, 0});
    Frames(3);
    EXPECT_TRUE(contacts.empty());
    EXPECT_EQ(World().ContactCount(), 0u);
}

TEST_F(ContactTest, SolidPairsReportOnlyWithADynamicBody)
{
    struct Case
    {
        const char* name;
        int moverBody; // 0 none, 1 kinematic, 2 dynamic
        int wallBody;
        bool expected;
    };
    const Case cases[] = {
        {"kinematic against static", 1, 0, false}, {"kinematic against kinematic", 1, 1, false},
        {"dynamic against static", 2, 0, true},    {"dynamic against kinematic", 2, 1, true},
        {"static against kinematic", 0, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        contacts.clear();
        auto& wall = Box("Wall", {0, 0, 0}, glm::vec3(2.0f));
        auto& mover = Sphere("Mover", {0, 0, -5}, 0.5f);
        // The loop variable called collider holds a scene object. Bodies are added to both sides
        // before the first frame, and kind 0 leaves that side without one.
        for (auto [collider, kind] :
             {std::pair{&wall.GetSceneObject(), c.wallBody}, std::pair{&mover.GetSceneObject(), c.moverBody}})
            if (kind > 0)
            {
                auto* body = collider->AddComponent<Engine::Rigidbody>();
                body->isKinematic = kind == 1;
                // With gravity on, a dynamic mover would already be falling while it waits at z =
                // -5.
                body->useGravity = false;
            }
        Listen(mover);
        Frames();
        // The sphere now reaches z = -0.7 and the wall's face is at z = -1, so they overlap by
        // 0.3.
        mover.GetTransform().SetPosition({0, 0, -1.2f});
        Frames(2);
        // What counts is whether the mover heard something. The solver may push a dynamic pair
        // apart again, so the exact lines are left open.
        EXPECT_EQ(!contacts.empty(), c.expected);
        // The next case places its wall at the same spot, so the old one must be gone first.
        DestroyAllObjects();
    }
}

TEST_F(ContactTest, CallbacksAlsoReachTheBodyOfAChildCollider)
{
    auto& root = Place("Bot", {0, 0, -5});
    // The body is on the root and the collider on a child, so one contact has two objects to
    // inform.
    root.AddComponent<Engine::Rigidbody>()->isKinematic = true;
    auto& zone = Sphere("ReactZone", {0, 0, -5}, 1.0f, true, &root);
    Listen(zone);
    // The root has no collider of its own. Its body serves as the component through which Listen
    // finds the object.
    Listen(*root.GetComponent<Engine::Rigidbody>());
    Box("Wall", {0, 0, 0}, glm::vec3(1.0f), false);
    Frames();
    // The child moves along with its parent, which brings the zone's sphere onto the wall.
    root.GetTransform().SetPosition({0, 0, 0});
    Frames();
    // The collider's own object hears first, then the object that holds the body.
    EXPECT_EQ(contacts, (Lines{"ReactZone TriggerEnter Wall", "Bot TriggerEnter Wall"}));
}

TEST_F(ContactTest, FastKinematicMoverDoesNotTunnelThroughAThinTrigger)
{
    // A bullet at 200 units/s covers 4 units a step; the trigger is 0.1 thick.
    struct Case
    {
        const char* name;
        bool bulletHasBody;
        bool bulletIsTrigger;
    };
    const Case cases[] = {
        {"kinematic trigger bullet against a static trigger", true, true},
        {"kinematic solid bullet against a static trigger", true, false},
        {"bodiless bullet against a trigger on a body", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        contacts.clear();
        auto& sheet = Box("Sheet", {0, 0, 10}, {4, 4, 0.1f}, true);
        // Exactly one side gets a body in each case, because a pair without one stays silent.
        if (!c.bulletHasBody)
            Body(sheet, true);
        auto& bullet = Sphere("Bullet", {0, 0, 0}, 0.05f, c.bulletIsTrigger);
        if (c.bulletHasBody)
            Body(bullet, true);
        Listen(sheet);
        Frames();
        for (int i = 0; i < 6; ++i)
        {
            // The bullet goes through z = 4, 8, 12, 16, 20 and 24. The sheet spans 9.95 to 10.05,
            // so the move from 8 to 12 jumps over it and no step ends with the two overlapping.
            bullet.GetTransform().Translate({0, 0, 200.0f * StepTime}, Engine::Space::World);
            Frames();
        }
        // A test of end positions alone would report nothing here. The sweep has to produce both
        // the enter and the exit, once each.
        EXPECT_EQ(contacts, (Lines{"Sheet TriggerEnter Bullet", "Sheet TriggerExit Bullet"}));
        DestroyAllObjects();
    }
}

TEST_F(ContactTest, SwitchingOffOrDestroyingATouchingColliderReportsTheExit)
{
    struct Case
    {
        const char* name;
        std::function<void(ContactTest&, Engine::Collider&)> remove;
    };
    const Case cases[] = {
        {"disabled", [](ContactTest&, Engine::Collider& c) { c.SetEnabled(false); }},
        {"deactivated", [](ContactTest&, Engine::Collider& c) { c.GetSceneObject().SetActive(false); }},
        {"destroyed", [](ContactTest&, Engine::Collider& c) { c.GetEngine().Destroy(c.GetSceneObject()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        contacts.clear();
        auto& zone = Box("Zone", {0, 0, 0}, glm::vec3(2.0f), true);
        // The mover starts inside the zone, so the first frame already gives the enter.
        auto& mover = Sphere("Mover", {0, 0, 0}, 0.5f);
        Body(mover, true);
        Listen(zone);
        Frames();
        // This is an ASSERT because an exit means nothing if the contact never began.
        ASSERT_EQ(contacts, (Lines{"Zone TriggerEnter Mover"}));
        c.remove(*this, mover);
        Frames(2);
        // The log was not cleared, so this also rules out a second enter or exit. The exit line
        // contains the mover's name, so its object must still be readable when the exit is
        // delivered, even in the destroyed case.
        EXPECT_EQ(contacts, (Lines{"Zone TriggerEnter Mover", "Zone TriggerExit Mover"}));
        EXPECT_EQ(World().ContactCount(), 0u);
        DestroyAllObjects();
    }
}

TEST_F(ContactTest, CallbacksMayDestroyAndSwitchOffWhatTheyTouch)
{
    // Two bullets enter one zone in the same step; the zone switches itself
    // off on the first (as a bot's alert zone does) and destroys the bullet.
    auto& zone = Box("Zone", {0, 0, 0}, glm::vec3(2.0f), true);
    // The body on the zone is enough for both pairs, so the bullets need none.
    Body(zone, true);
    auto& first = Sphere("First", {0, 0, -5}, 0.2f);
    auto& second = Sphere("Second", {0, 0, -6}, 0.2f);
    Listen(first);
    Listen(second);
    auto* meddler = zone.GetSceneObject().AddComponent<Meddler>();
    // This runs while contacts are being delivered, so the world has to cope with its colliders
    // changing in the middle of that.
    meddler->onEnter = [&](Engine::Collider& other)
    {
        zone.SetEnabled(false);
        engine.Destroy(other.GetSceneObject());
    };
    Frames();
    // Both bullets are moved before the next frame, so one step finds both pairs at once.
    first.GetTransform().SetPosition({0, 0, 0.5f});
    second.GetTransform().SetPosition({0, 0, -0.5f});
    Frames(3);
    // Exactly one entry, and its exit once the zone went off; the second
    // bullet never entered a zone that was already switched off.
    ASSERT_EQ(contacts.size(), 2u);
    // Only the bullets listen, so a line reads "First TriggerEnter Zone" or "Second TriggerEnter
    // Zone". The search leaves out the bullet's name because either may come first.
    EXPECT_EQ(contacts[0].find("TriggerEnter Zone") != std::string::npos, true) << contacts[0];
    EXPECT_EQ(contacts[1].find("TriggerExit Zone") != std::string::npos, true) << contacts[1];
}

TEST_F(ContactTest, CollisionMatrixAndIgnorePairsSilenceContacts)
{
    struct Case
    {
        const char* name;
        std::function<void(Engine::Collider&, Engine::Collider&)> ignore;
        bool expectContact;
    };
    const Case cases[] = {
        {"nothing ignored", [](Engine::Collider&, Engine::Collider&) {}, true},
        {"layers ignored", [](Engine::Collider&, Engine::Collider&) { Physics::IgnoreLayerCollision(8, 9); },
         false},
        {"other layers ignored",
         [](Engine::Collider&, Engine::Collider&) { Physics::IgnoreLayerCollision(8, 10); }, true},
        {"pair ignored", [](Engine::Collider& a, Engine::Collider& b) { Physics::IgnoreCollision(a, b); },
         false},
        {"pair ignored then restored",
         [](Engine::Collider& a, Engine::Collider& b)
         {
             // The third argument decides between ignoring and restoring, so the second call
             // cancels the first.
             Physics::IgnoreCollision(a, b);
             Physics::IgnoreCollision(a, b, false);
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        contacts.clear();
        auto& zone = Box("Zone", {0, 0, 0}, glm::vec3(2.0f), true);
        // Layers 8 and 9 match the numbers in the cases. Ignoring 8 against 10 must leave this
        // pair alone.
        zone.GetSceneObject().SetLayer(8);
        auto& mover = Sphere("Mover", {0, 0, -5}, 0.5f);
        mover.GetSceneObject().SetLayer(9);
        Body(mover, true);
        Listen(zone);
        // The rule is set while the two are still apart, so it has to prevent the enter rather
        // than end a contact.
        c.ignore(zone, mover);
        Frames();
        mover.GetTransform().SetPosition({0, 0, 0});
        Frames();
        EXPECT_EQ(!contacts.empty(), c.expectContact);
        DestroyAllObjects();
        // The layer matrix outlives the objects. Without the reset, ignoring 8 against 9 would
        // still hold in the next case, which expects a contact.
        Physics::ResetSettings();
    }
}

TEST_F(ContactTest, IgnoringATouchingPairEndsTheContact)
{
    auto& blast = Sphere("Blast", {0, 0, 0}, 2.0f, true);
    // The barrel spans z = 0.5 to 1.5, well inside the blast's radius of 2.
    auto& barrel = Box("Barrel", {0, 0, 1});
    Body(barrel, true);
    Listen(blast);
    Frames();
    Physics::IgnoreCollision(blast, barrel);
    // The arguments are swapped on purpose: ignoring a pair holds in both directions.
    EXPECT_TRUE(World().GetIgnoreCollision(barrel, blast));
    // Nothing moves here, so the exit comes from the ignore call alone. The extra frames show that
    // the pair does not enter again.
    Frames(3);
    EXPECT_EQ(contacts, (Lines{"Blast TriggerEnter Barrel", "Blast TriggerExit Barrel"}));
}

TEST_F(ContactTest, ADynamicBodyLandingReportsTheCollision)
{
    auto& ground = Ground();
    auto& crate = Box("Crate", {0, 2, 0});
    Body(crate);
    auto& log = Listen(crate);
    Listen(*ground.GetComponent<Engine::BoxCollider>());
    // The crate's underside starts at y = 1.5 and the ground's top is y = 0. The fall takes about
    // 0.55 s, which leaves time to settle.
    StepSeconds(2.0f, StepTime);
    // The side that joined the world first hears first.
    ASSERT_EQ(contacts, (Lines{"Ground CollisionEnter Crate", "Crate CollisionEnter Ground"}));
    // A single entry means that the crate did not leave the ground and land again.
    ASSERT_EQ(log.collisions.size(), 1u);
    const Engine::Collision& c = log.collisions[0];
    // The collision is seen from the crate, so these fields describe the other side. The ground
    // has no body, hence the null.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.sceneObject, &ground);
    EXPECT_LT(c.relativeVelocity.y, -1.0f) << "the crate was falling onto the ground";
    ASSERT_GT(c.contactCount, 0);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f) << "pushes the crate up";
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.02f);
    EXPECT_EQ(c.GetContact(0).thisCollider, &crate);

    contacts.clear();
    // The crate is lifted clear of the ground, and two frames of falling are far too short to
    // bring it back.
    crate.GetTransform().SetPosition({0, 5, 0});
    Frames(2);
    EXPECT_EQ(contacts, (Lines{"Ground CollisionExit Crate", "Crate CollisionExit Ground"}));
}
} // namespace
