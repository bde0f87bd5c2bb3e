/*
 * Follows a hit from the ray to the health: the ray finds a collider, the receiver on that object
 * takes the damage, and a body part passes it to the reaction, which takes it from the health.
 * Small subclasses play the part of a bot's health and reaction so that hits can be counted and
 * weighed. The health tests call the pool directly and compare events in order, while the
 * character tests shoot through the physics world. Receivers for plain objects and scenery come
 * last.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/Attackable.h"
#include "game/combat/AttackableBodyPart.h"
#include "game/combat/EntityHealth.h"
#include "game/combat/EntityReact.h"
#include "game/combat/IAttackable.h"
#include "game/combat/WorldAttackable.h"
#include "tests/game/combat/EffectsFixture.h"

#include <limits>
#include <string>
#include <vector>

namespace
{
using Entities::AttackableBodyPart;
using Entities::EntityHealth;
using Entities::EntityReact;

// Counts non-fatal hits, as the bots' health does when it flinches.
class CountingHealth : public EntityHealth
{
public:
    int regularHits = 0;
    void OnRegularDamage() override { ++regularHits; }
};

// A reaction that turns hits into damage, doubling head hits, the way the
// bots' reaction does.
class DoublingReact : public EntityReact
{
public:
    EntityHealth* health = nullptr;
    void AttackedBody(float damage, glm::vec3 hitPoint, BodyPart part) override
    {
        // The base call raises OnAttacked and then OnAttackedBody. Without it the damage would
        // still be dealt, but listeners would hear nothing.
        EntityReact::AttackedBody(damage, hitPoint, part);
        health->TakeDamage(part == BodyPart::Head ? damage * 2.0f : damage, part);
    }
};

class DamageReceiversTest : public EffectsFixture
{
protected:
    DamageReceiversTest() { Engine::PhysicsWorld::Of(engine); }
    // The listeners write into this fixture's own vectors, so the objects are destroyed here,
    // while those members still exist. The base destructor runs only after they are gone.
    ~DamageReceiversTest() override { DestroyAllObjects(); }

    // Records the health's events in the order they come.
    void Listen(EntityHealth& health)
    {
        connections.push_back(health.OnHealthChanged.Subscribe(
            [this](float fraction) { events.push_back("changed " + std::to_string(fraction)); }));
        connections.push_back(health.OnDie.Subscribe([this] { events.push_back("die"); }));
    }

    // A character at the origin: a body box, and a head sphere above it.
    struct Character
    {
        DoublingReact* react;
        CountingHealth* health;
        AttackableBodyPart* body;
        AttackableBodyPart* head;
    };
    Character MakeCharacter()
    {
        Engine::SceneObject& root = CreateObject("Bot");
        auto* health = root.AddComponent<CountingHealth>();
        Engine::SceneObject& bodyObject = CreateObject("Body", &root);
        bodyObject.AddComponent<Engine::BoxCollider>();
        auto* body = bodyObject.AddComponent<AttackableBodyPart>();
        Engine::SceneObject& headObject = CreateObject("Head", &root);
        // At 1.5 the head is clear of the body box around the origin, so a shot at height 0 meets
        // the body and one at 1.5 meets the head.
        headObject.GetTransform().SetLocalPosition({0, 1.5f, 0});
        headObject.AddComponent<Engine::SphereCollider>();
        auto* head = headObject.AddComponent<AttackableBodyPart>();
        head->part = BodyPart::Head;
        auto* react = root.AddComponent<DoublingReact>();
        react->health = health;
        react->attackables = {body, head};
        // Health and zones are assigned before this first frame, because the reaction can only
        // subscribe to its zones once the list is filled.
        Step();
        return {react, health, body, head};
    }

    // A shot along +z at height y: the receiver on the collider hit, if any, takes it.
    bool Shoot(float y, float damage)
    {
        Engine::PhysicsWorld::Of(engine);
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast({0, y, -10}, {0, 0, 1}, hit, 100.0f))
            return false;
        // The receiver is looked up by its interface on the collider's own object, so a zone has
        // to sit beside its collider. A hit on an object without a receiver returns false, just
        // like a miss.
        auto* target = hit.collider->GetSceneObject().GetComponent<Entities::IAttackable>();
        if (!target)
            return false;
        target->Attacked(damage, hit.point);
        return true;
    }

    std::vector<std::string> events;
    std::vector<Engine::Connection> connections;
};

TEST_F(DamageReceiversTest, HealthReportsEachHitAndDiesOnce)
{
    struct Case
    {
        const char* name;
        std::vector<float> hits;
        std::vector<std::string> events;
        float health;
        int regularHits;
    };
    // Each pool starts at 70 and the event carries what is left as a fraction of that: 7 leaves
    // 63, and 63 / 70 = 0.9. std::to_string writes six decimals, hence the form of the expected
    // strings.
    const std::vector<Case> cases{
        {"a light hit", {7}, {"changed 0.900000"}, 63, 1},
        {"exactly the remaining health kills",
         {35, 35},
         {"changed 0.500000", "changed 0.000000", "die"},
         0,
         1},
        {"overkill reports the negative fraction, then dies at zero",
         {140},
         {"changed -1.000000", "die"},
         0,
         0},
        {"a hit after death goes below zero without a second death",
         {70, 35},
         {"changed 0.000000", "die", "changed -0.500000"},
         -35,
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The event list is shared by the cases, so it is emptied for each. Earlier pools stay
        // subscribed but take no more damage.
        events.clear();
        auto& health = CreateWith<CountingHealth>("Health");
        Step();
        EXPECT_FLOAT_EQ(health.Health(), 70.0f) << "the default initial health";
        Listen(health);
        for (float damage : c.hits)
            health.TakeDamage(damage, BodyPart::Body);
        EXPECT_EQ(events, c.events);
        // The change is reported before death sets the pool to zero: 140 damage gives (70 - 140) /
        // 70 = -1, then the pool ends at 0. Once dead it is not reset again, so 35 more leaves
        // -35.
        EXPECT_FLOAT_EQ(health.Health(), c.health);
        // The killing hit does not count as regular: 35 twice gives one regular hit and one death.
        EXPECT_EQ(health.regularHits, c.regularHits);
        EXPECT_EQ(health.IsDead(), c.health <= 0.0f);
    }
}

TEST_F(DamageReceiversTest, DieOnALivingPoolEmptiesItWithoutAHealthChange)
{
    auto& health = CreateWith<EntityHealth>("Health");
    // Set before the first frame, because the pool is filled from it then.
    health.initialHealth = 40.0f;
    Step();
    EXPECT_FLOAT_EQ(health.Health(), 40.0f);
    Listen(health);

    health.Die(BodyPart::Head);
    // The second call must do nothing: one death is heard in total, and no health change for
    // either call.
    health.Die(BodyPart::Head);
    EXPECT_EQ(events, std::vector<std::string>{"die"});
    EXPECT_FLOAT_EQ(health.Health(), 0.0f);
    EXPECT_TRUE(health.IsDead());
}

TEST_F(DamageReceiversTest, NonFiniteDamageIsRefused)
{
    auto& health = CreateWith<EntityHealth>("Health");
    Step();
    Listen(health);
    // A NaN would stick in the pool: each later subtraction stays NaN, and comparing it with zero
    // is false, so the owner could not die of damage.
    health.TakeDamage(std::numeric_limits<float>::quiet_NaN(), BodyPart::Body);
    health.TakeDamage(std::numeric_limits<float>::infinity(), BodyPart::Body);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(health.Health(), 70.0f);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "not a finite number"));
}

TEST_F(DamageReceiversTest, HitsReachTheReactionWithTheirBodyPart)
{
    Character bot = MakeCharacter();
    std::vector<std::string> heard;
    auto attacked = bot.react->OnAttacked.Subscribe([&] { heard.push_back("attacked"); });
    auto byPart = bot.react->OnAttackedBody.Subscribe(
        [&](BodyPart part) { heard.push_back(part == BodyPart::Head ? "head" : "body"); });

    ASSERT_TRUE(Shoot(0.0f, 10.0f));
    EXPECT_FLOAT_EQ(bot.health->Health(), 60.0f);
    // The body shot took 10 from 70. The same 10 on the head counts as 20, so 60 drops to 40.
    ASSERT_TRUE(Shoot(1.5f, 10.0f));
    EXPECT_FLOAT_EQ(bot.health->Health(), 40.0f) << "the override doubled the head hit";
    EXPECT_EQ(heard, (std::vector<std::string>{"attacked", "body", "attacked", "head"}));
}

TEST_F(DamageReceiversTest, SwitchedOffZonesLetShotsThrough)
{
    Character bot = MakeCharacter();
    // Switching off disables the zones' colliders, so the ray passes through instead of meeting a
    // zone that ignores it.
    bot.react->SwitchState(false);
    EXPECT_FALSE(bot.body->Collider()->IsEnabled()) << "the zone took the collider on its own object";
    EXPECT_FALSE(Shoot(0.0f, 10.0f));
    EXPECT_FALSE(Shoot(1.5f, 10.0f));
    EXPECT_FLOAT_EQ(bot.health->Health(), 70.0f);

    bot.react->SwitchState(true);
    EXPECT_TRUE(Shoot(1.5f, 10.0f));
    EXPECT_FLOAT_EQ(bot.health->Health(), 50.0f);
}

TEST_F(DamageReceiversTest, ADestroyedReactionHearsNoMoreHits)
{
    Character bot = MakeCharacter();
    int heard = 0;
    auto attacked = bot.react->OnAttacked.Subscribe([&] { ++heard; });
    // Only the reaction component goes. The zones and the health stay, so the head can still be
    // attacked below.
    engine.Destroy(*bot.react);
    Step();
    EXPECT_EQ(bot.head->OnAttackedBody.ListenerCount(), 0u);
    // Called directly, without a ray. The zone only raises its event, and with no reaction
    // listening the health keeps its 70.
    bot.head->Attacked(10.0f, {0, 1.5f, 0});
    EXPECT_EQ(heard, 0);
    EXPECT_FLOAT_EQ(bot.health->Health(), 70.0f);
}

TEST_F(DamageReceiversTest, AttackableReportsHitsAndCanBeTurnedOff)
{
    Engine::SceneObject& car = CreateObject("Car");
    car.AddComponent<Engine::BoxCollider>();
    auto* attackable = car.AddComponent<Entities::Attackable>();
    Step();
    std::vector<std::pair<float, glm::vec3>> hits;
    auto connection =
        attackable->OnAttacked.Subscribe([&](float d, glm::vec3 p) { hits.emplace_back(d, p); });

    ASSERT_TRUE(Shoot(0.0f, 25.0f));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].first, 25.0f);
    // The default box reaches half a unit from the origin, and the ray comes from z = -10, so it
    // meets the near face at -0.5.
    EXPECT_NEAR(hits[0].second.z, -0.5f, 1e-4f) << "the hit point is where the ray met the box";

    attackable->Disable();
    EXPECT_FALSE(Shoot(0.0f, 25.0f));
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(DamageReceiversTest, SceneryShowsItsImpactEffectAtTheHitPointUnlessNone)
{
    Gameplay::FXManager& manager = MakeManager();
    auto& wall = CreateWith<Entities::WorldAttackable>("Wall");
    const std::size_t before = EffectCount();

    // No effect has been chosen yet, so this hit must leave both the scene and the pool as they
    // were.
    wall.Attacked(10.0f, {1, 2, 3});
    EXPECT_EQ(EffectCount(), before);
    EXPECT_EQ(manager.PooledCount("StoneShoot"), 1u);

    wall.attackedFX = FxEnum::StoneShoot;
    wall.Attacked(10.0f, {1, 2, 3});
    EXPECT_EQ(manager.PooledCount("StoneShoot"), 0u) << "the pooled impact plays";
    StepSeconds(1.05f);
    EXPECT_EQ(manager.PooledCount("StoneShoot"), 1u) << "back after its second";
    // The pre-pooled instance served the hit, so no further particle system was built.
    EXPECT_EQ(EffectCount(), before);
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 0u);
}
} // namespace
