#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/bots/Explosible.h"
#include "game/bots/ExplosiveAoe.h"
#include "game/combat/IAttackable.h"
#include "tests/game/bots/BotsContentWorld.h"

#include <glm/geometric.hpp>
#include <string>
#include <vector>

namespace
{
using Entities::Explosible;
using Entities::ExplosiveAoe;

constexpr const char* BarrelTemplate = "templates/props/ExplosiveBarrel.json";

// Remembers every hit it takes.
class RecordingAttackable : public Engine::Component, public Entities::IAttackable
{
public:
    std::vector<float> damages;
    std::vector<glm::vec3> hitPoints;
    void Attacked(float damage, glm::vec3 hitPoint) override
    {
        damages.push_back(damage);
        hitPoints.push_back(hitPoint);
    }
};

class ExplosionsTest : public BotsContentWorld
{
protected:
    ~ExplosionsTest() override { DestroyAllObjects(); }

    struct Barrel
    {
        Engine::SceneObject* root = nullptr;
        ExplosiveAoe* aoe = nullptr;
        Explosible* explosible = nullptr;
        int explosions = 0; // OnExplode raises
    };

    // A shipped barrel standing at x on the ground line; it has had its first frame after Step().
    Barrel& AddBarrel(float x)
    {
        Barrel& barrel = barrels.emplace_back();
        barrel.root = Spawn(BarrelTemplate);
        barrel.root->GetTransform().SetPosition({x, 0.0f, 0.0f});
        barrel.aoe = barrel.root->GetComponent<ExplosiveAoe>();
        barrel.explosible = barrel.root->GetComponent<Explosible>();
        return barrel;
    }
    void CountExplosions()
    {
        for (Barrel& barrel : barrels)
            connections.push_back(
                barrel.explosible->OnExplode.Subscribe([&barrel](glm::vec3) { ++barrel.explosions; }));
    }

    // A box tagged `tag` centred at `position`; it can be hurt when `attackable`.
    Engine::SceneObject& AddTarget(glm::vec3 position, const std::string& tag, bool attackable = true)
    {
        Engine::SceneObject& object = CreateObject("Target");
        object.SetTag(tag);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Engine::BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
        if (attackable)
            object.AddComponent<RecordingAttackable>();
        return object;
    }
    static std::vector<float> Damages(const Engine::SceneObject& target)
    {
        const auto* recorder = target.GetComponent<RecordingAttackable>();
        return recorder ? recorder->damages : std::vector<float>{};
    }

    std::vector<Barrel> barrels = []
    {
        std::vector<Barrel> v;
        v.reserve(8);
        return v;
    }();
    std::vector<Engine::Connection> connections;
};

// The ring hurts more the further out a target stands (horizontally, from the
// blast centre), up to the top of the range at the edge; nothing within the
// inner radius, which sets things off instead.
TEST_F(ExplosionsTest, OuterRingDamageGrowsWithHorizontalDistance)
{
    struct Case
    {
        glm::vec3 position;
        int expected; // -1: no hit
    };
    const Case cases[] = {
        {{3.0f, 0.0f, 0.0f}, 68},  {{4.0f, 0.0f, 0.0f}, 84},  {{5.0f, 0.0f, 0.0f}, 100},
        {{0.0f, 0.0f, -4.0f}, 84}, {{3.0f, 9.0f, 0.0f}, 68},  // height does not count
        {{2.5f, 0.0f, 0.0f}, 60},  {{2.0f, 0.0f, 0.0f}, -1},  // the inner radius itself is spared
        {{1.5f, 0.0f, 0.0f}, -1},  {{6.0f, 0.0f, 0.0f}, 100}, // past the edge stays at the top
    };
    Barrel& barrel = AddBarrel(0.0f);
    Step();
    auto* ring = barrel.aoe->radiusNotifier.Get();
    ASSERT_NE(ring, nullptr);
    for (const Case& c : cases)
    {
        Engine::SceneObject& target = AddTarget(c.position, "Attackable");
        ring->OnCustomTriggerEnter.Raise(*target.GetComponent<Engine::Collider>());
        const std::vector<float> expected =
            c.expected < 0 ? std::vector<float>{} : std::vector<float>{static_cast<float>(c.expected)};
        EXPECT_EQ(Damages(target), expected) << "at " << c.position.x << ", " << c.position.z;
    }
    // Struck on the side that faces the blast.
    Engine::SceneObject& side = AddTarget({4.0f, 0.0f, 0.0f}, "Attackable");
    ring->OnCustomTriggerEnter.Raise(*side.GetComponent<Engine::Collider>());
    ASSERT_EQ(side.GetComponent<RecordingAttackable>()->hitPoints.size(), 1u);
    const glm::vec3 struck = side.GetComponent<RecordingAttackable>()->hitPoints[0];
    EXPECT_NEAR(struck.x, 3.85f, 1e-3f);
    EXPECT_FLOAT_EQ(barrel.aoe->GetDamageByDistance(0.6f), 68.0f);
    EXPECT_FLOAT_EQ(barrel.aoe->GetDamageByDistance(0.0f), 20.0f);
}

// Only bodies and attackable things are hurt; one tagged attackable without
// anything to hurt is skipped.
TEST_F(ExplosionsTest, OuterRingPicksTargetsByTag)
{
    struct Case
    {
        const char* tag;
        bool attackable;
        bool hit;
    };
    const Case cases[] = {
        {"Body", true, true},    {"Attackable", true, true},   {"Untagged", true, false},
        {"Bullet", true, false}, {"Attackable", false, false},
    };
    Barrel& barrel = AddBarrel(0.0f);
    Step();
    auto* ring = barrel.aoe->radiusNotifier.Get();
    ASSERT_NE(ring, nullptr);
    for (const Case& c : cases)
    {
        Engine::SceneObject& target = AddTarget({4.0f, 0.0f, 0.0f}, c.tag, c.attackable);
        ring->OnCustomTriggerEnter.Raise(*target.GetComponent<Engine::Collider>());
        EXPECT_EQ(Damages(target).size(), c.hit ? 1u : 0u) << c.tag;
    }
}

// Opened for real: the inner sphere sets off an explosible standing close by
// (it takes no ring damage), the ring hurts what stands further out, once.
TEST_F(ExplosionsTest, TheOpenBlastSetsOffTheNearAndHurtsTheFar)
{
    Barrel& barrel = AddBarrel(0.0f);
    Engine::SceneObject& nearBot = AddTarget({1.0f, 0.5f, 0.0f}, "Body");
    auto* nearExplosible = nearBot.AddComponent<Explosible>();
    Engine::SceneObject& farBody = AddTarget({4.0f, 0.5f, 0.0f}, "Body");
    Engine::SceneObject& farCrate = AddTarget({0.0f, 0.5f, 3.0f}, "Attackable");
    Engine::SceneObject& farLamp = AddTarget({-3.0f, 0.5f, 0.0f}, "Untagged");
    Step();
    std::vector<glm::vec3> origins;
    connections.push_back(
        nearExplosible->OnExplode.Subscribe([&](glm::vec3 origin) { origins.push_back(origin); }));

    barrel.aoe->Explode();
    Step(5);

    ASSERT_EQ(origins.size(), 1u);
    EXPECT_NEAR(glm::distance(origins[0], glm::vec3(0.0f)), 0.0f, 1e-4f) << "from the blast centre";
    EXPECT_TRUE(Damages(nearBot).empty());
    EXPECT_EQ(Damages(farBody), std::vector<float>{84.0f});
    EXPECT_EQ(Damages(farCrate), std::vector<float>{68.0f});
    EXPECT_TRUE(Damages(farLamp).empty());
}

// The model hides at once; the spheres stay open for half a second of real
// time, whatever the time scale, then close.
TEST_F(ExplosionsTest, BlastSpheresOpenForHalfASecond)
{
    Barrel& barrel = AddBarrel(0.0f);
    Step();
    Engine::SceneObject& inner = barrel.aoe->explodeNotifier->GetSceneObject();
    Engine::SceneObject& outer = barrel.aoe->radiusNotifier->GetSceneObject();
    EXPECT_FALSE(inner.IsActiveSelf());
    EXPECT_FALSE(outer.IsActiveSelf());
    EXPECT_FLOAT_EQ(barrel.aoe->explodeNotifier->GetComponent<Engine::SphereCollider>()->radius,
                    barrel.aoe->explodeRadius);
    EXPECT_FLOAT_EQ(barrel.aoe->radiusNotifier->GetComponent<Engine::SphereCollider>()->radius,
                    barrel.aoe->outRadius);

    engine.time.timeScale = 0.0f;
    barrel.aoe->Explode();
    EXPECT_FALSE(barrel.aoe->model->IsActiveSelf());
    EXPECT_TRUE(inner.IsActiveSelf());
    EXPECT_TRUE(outer.IsActiveSelf());
    EXPECT_EQ(barrel.aoe->explosionFX->GetTransform().GetLocalScale(),
              glm::vec3(barrel.aoe->explodeRadius * barrel.aoe->explosionFXScale));
    EXPECT_TRUE(barrel.explosible->Exploded()) << "its own explosible goes with it";

    StepSeconds(0.4f);
    EXPECT_TRUE(inner.IsActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(inner.IsActiveSelf());
    EXPECT_FALSE(outer.IsActiveSelf());
}

// Bullets set a barrel off only while it is enabled; a disabled one still
// goes off through its explosible, and either way only once.
TEST_F(ExplosionsTest, BulletsSetOffOnlyAnEnabledExplosive)
{
    Barrel& barrel = AddBarrel(0.0f);
    barrel.aoe->activeOnStart = false;
    CountExplosions();
    Step();
    EXPECT_FALSE(barrel.aoe->IsEnabled());

    Engine::SceneObject& bullet = AddTarget({0.0f, 0.5f, 0.0f}, "Bullet", false);
    Engine::SceneObject& dust = AddTarget({0.0f, 0.5f, 0.0f}, "Untagged", false);
    auto& main = *barrel.aoe->mainNotifier;
    main.OnCustomTriggerEnter.Raise(*bullet.GetComponent<Engine::Collider>());
    EXPECT_FALSE(barrel.aoe->Exploded()) << "disabled";

    barrel.aoe->SwitchState(true);
    main.OnCustomTriggerEnter.Raise(*dust.GetComponent<Engine::Collider>());
    EXPECT_FALSE(barrel.aoe->Exploded()) << "not a bullet";
    main.OnCustomTriggerEnter.Raise(*bullet.GetComponent<Engine::Collider>());
    EXPECT_TRUE(barrel.aoe->Exploded());
    main.OnCustomTriggerEnter.Raise(*bullet.GetComponent<Engine::Collider>());
    EXPECT_EQ(barrels[0].explosions, 1);

    Barrel& other = AddBarrel(10.0f);
    other.aoe->activeOnStart = false;
    connections.push_back(other.explosible->OnExplode.Subscribe([&other](glm::vec3) { ++other.explosions; }));
    Step();
    other.explosible->Explode({10.0f, 0.0f, -1.0f});
    EXPECT_TRUE(other.aoe->Exploded()) << "set off through its explosible";
    EXPECT_EQ(other.explosions, 1) << "which is not exploded again";
    EXPECT_FALSE(other.explosible->GetComponent<Engine::CapsuleCollider>()->IsEnabled());
}

// A barrel in another's inner blast goes off too, and only once, also when
// two blasts reach it in the same step or its own blast reaches back.
TEST_F(ExplosionsTest, ChainReactionsSetEachBarrelOffOnce)
{
    struct Case
    {
        const char* name;
        std::vector<float> positions;
        std::vector<int> setOff; // set off together in one frame
        std::vector<bool> goesOff;
    };
    const Case cases[] = {
        {"a row, each in the next one's reach", {0.0f, 1.5f, 3.0f}, {0}, {true, true, true}},
        {"two blasts meeting in the middle", {-1.5f, 0.0f, 1.5f}, {0, 2}, {true, true, true}},
        {"out of reach", {0.0f, 8.0f}, {0}, {true, false}},
    };
    for (const Case& c : cases)
    {
        barrels.clear();
        for (float x : c.positions)
            AddBarrel(x);
        CountExplosions();
        Step();
        for (int i : c.setOff)
            barrels[static_cast<std::size_t>(i)].aoe->Explode();
        StepSeconds(1.0f);

        for (std::size_t i = 0; i < barrels.size(); ++i)
        {
            const bool reached = c.goesOff[i];
            EXPECT_EQ(barrels[i].explosions, reached ? 1 : 0) << c.name << ", barrel " << i;
            EXPECT_EQ(barrels[i].aoe->Exploded(), reached) << c.name << ", barrel " << i;
        }
        connections.clear();
        DestroyAllObjects();
    }
}

// Exploding throws the loose parts away from the blast, giving the listed
// objects a capsule and a body first; with explodeBodies off nothing moves,
// but it still tells its owner and switches itself off.
TEST_F(ExplosionsTest, ExplosibleThrowsItsLoosePartsWhenAsked)
{
    for (bool explodeBodies : {true, false})
    {
        Engine::SceneObject& car = CreateObject("Car");
        car.AddComponent<Engine::BoxCollider>();
        Engine::SceneObject& door = CreateObject("Door", &car);
        door.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        door.SetActive(false);
        door.AddComponent<Engine::BoxCollider>()->size = {0.1f, 1.0f, 1.0f};
        auto* doorBody = door.AddComponent<Engine::Rigidbody>();
        doorBody->isKinematic = true;
        doorBody->useGravity = false;
        Engine::SceneObject& driver = CreateObject("Driver", &car);
        driver.GetTransform().SetLocalPosition({-1.0f, 0.0f, 0.0f});

        auto* explosible = car.AddComponent<Explosible>();
        explosible->explodeBodies = explodeBodies;
        explosible->rigidbodies = {doorBody};
        explosible->customRigidbodies = {&driver};
        explosible->colliderHeight = 1.8f;
        explosible->colliderCenter = {0.0f, 0.9f, 0.0f};
        int raised = 0;
        connections.push_back(explosible->OnExplode.Subscribe([&raised](glm::vec3) { ++raised; }));
        Step();

        explosible->Explode({0.0f, 0.0f, 0.0f});
        Step();

        EXPECT_EQ(raised, 1);
        EXPECT_TRUE(explosible->Exploded());
        EXPECT_FALSE(explosible->IsEnabled());
        EXPECT_FALSE(car.GetComponent<Engine::BoxCollider>()->IsEnabled());
        auto* capsule = driver.GetComponent<Engine::CapsuleCollider>();
        auto* driverBody = driver.GetComponent<Engine::Rigidbody>();
        if (explodeBodies)
        {
            EXPECT_TRUE(door.IsActiveSelf());
            EXPECT_FALSE(doorBody->isKinematic);
            EXPECT_GT(doorBody->GetVelocity().x, 0.0f) << "away from the blast";
            ASSERT_NE(capsule, nullptr);
            EXPECT_FLOAT_EQ(capsule->height, 1.8f);
            EXPECT_EQ(capsule->center, glm::vec3(0.0f, 0.9f, 0.0f));
            ASSERT_NE(driverBody, nullptr);
            EXPECT_EQ(driverBody->constraints, Engine::RigidbodyConstraints::FreezeRotation);
            EXPECT_LT(driverBody->GetVelocity().x, 0.0f) << "away from the blast";
            ASSERT_EQ(explosible->rigidbodies.size(), 2u);
            EXPECT_EQ(explosible->rigidbodies[1].Get(), driverBody);

            // A second blast reuses the body it gave rather than adding another.
            explosible->Explode({0.0f, 0.0f, 0.0f});
            EXPECT_EQ(driver.GetComponents<Engine::Rigidbody>().size(), 1u);
            EXPECT_EQ(driver.GetComponents<Engine::CapsuleCollider>().size(), 1u);
            EXPECT_EQ(explosible->rigidbodies.size(), 2u);
        }
        else
        {
            EXPECT_FALSE(door.IsActiveSelf());
            EXPECT_TRUE(doorBody->isKinematic);
            EXPECT_EQ(capsule, nullptr);
            EXPECT_EQ(driverBody, nullptr);
            EXPECT_EQ(explosible->rigidbodies.size(), 1u);
        }
        connections.clear();
        DestroyAllObjects();
    }
}

// Toggle switches only the collider blasts reach it through.
TEST_F(ExplosionsTest, ToggleSwitchesTheCollider)
{
    Engine::SceneObject& bot = CreateObject("Bot");
    auto* collider = bot.AddComponent<Engine::CapsuleCollider>();
    auto* explosible = bot.AddComponent<Explosible>();
    explosible->Toggle(false);
    EXPECT_FALSE(collider->IsEnabled());
    explosible->Toggle(true);
    EXPECT_TRUE(collider->IsEnabled());
    EXPECT_FALSE(explosible->Exploded());
    EXPECT_FLOAT_EQ(explosible->Force(), 5.0f);
    EXPECT_FLOAT_EQ(explosible->Upwards(), 2.0f);
}
} // namespace
