#include "game/bots/CarController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/path/PathCreator.h"
#include "engine/physics/Physics.h"
#include "game/bots/BotHealth.h"
#include "game/bots/CarReact.h"
#include "game/bots/CarWheels.h"
#include "game/bots/EnemyBase.h"
#include "tests/game/bots/BotWorld.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace
{
using Entities::CarController;

// A shipped car on a straight route up +z, with shipped enemies to seat. The
// scene's game controller starts play when the test says so.
class CarControllerTest : public BotWorld
{
protected:
    CarControllerTest() { Engine::Physics::ResetSettings(); }

    Engine::SceneObject* Spawn(const std::string& path)
    {
        auto source = content.LoadTemplate(path);
        EXPECT_NE(source, nullptr) << path << " does not load";
        return source ? source->Instantiate(engine, nullptr) : nullptr;
    }

    // The car at z = 0 with a route `length` metres long ahead of it.
    CarController& MakeCar(float length = 12.0f, const std::string& path = "templates/cars/Saloon.json")
    {
        route = &CreateWith<Engine::PathCreator>("Route");
        route->SetAnchors({{0, 0, 0}, {0, 0, length * 0.5f}, {0, 0, length}});
        Engine::SceneObject* root = Spawn(path);
        car = root->GetComponent<CarController>();
        car->Move()->path = route;
        doors = car->animator.Get();
        return *car;
    }

    // An enemy standing `side` metres beside the start, for seat `seatName`.
    Bots::BotBase* AddPassenger(const std::string& seatName, Direction part, float side)
    {
        Engine::SceneObject* root = Spawn("templates/bots/Enemy.json");
        root->GetTransform().SetPosition({side, 0, 0});
        auto* bot = root->GetComponent<Bots::BotBase>();
        Engine::Transform& body = car->target->GetTransform();
        car->seatings.push_back({bot, &body.Find("Seats/LookAhead")->GetSceneObject(),
                                 &body.Find("Seats/" + seatName)->GetSceneObject(), part});
        return bot;
    }

    // Plays until `done` or `seconds` ran out, counting the doors' swings.
    void PlayFor(float seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i)
        {
            const bool wasSwinging = doors && doors->IsInState("OpenClose");
            Step();
            if (doors && !wasSwinging && doors->IsInState("OpenClose"))
                ++doorSwings;
        }
    }

    void StartPlay()
    {
        Step(); // first frames: the car and its passengers wire themselves
        game->OnGameStart.Raise();
    }

    static bool Seated(const Bots::BotBase& bot, const CarController& in)
    {
        return bot.GetTransform().GetParent() == &in.target->GetTransform();
    }
    static bool Dead(const Bots::BotBase& bot) { return bot.Health() && bot.Health()->IsDead(); }

    Engine::ParticleSystem& Smoke() const { return *car->React()->smokeFX.Get(); }
    Engine::ParticleSystem& Fire() const { return *car->React()->burnFX.Get(); }

    Engine::PathCreator* route = nullptr;
    CarController* car = nullptr;
    Engine::Animator* doors = nullptr;
    int doorSwings = 0;
};

// Smoke thickens through the 70 % to 40 % band, fire takes over below it,
// and a dead car shows neither; above 70 % a hit shows nothing.
TEST_F(CarControllerTest, DamageShowsSmokeThenFireByHealthShare)
{
    struct Case
    {
        std::vector<float> hits;
        bool smoke;
        int smokeMax; // checked while smoking
        bool fire;
    };
    const Case cases[] = {
        {{20}, false, 0, false},     {{30}, true, 5, false}, {{35}, true, 8, false},
        {{35, 20}, true, 21, false}, {{60}, false, 0, true}, {{35, 35}, false, 0, true},
        {{50, 50}, false, 0, false},
    };
    for (const Case& c : cases)
    {
        MakeCar();
        Step();
        std::string hits;
        for (float hit : c.hits)
        {
            car->React()->Attacked(hit, {0, 1, 0});
            hits += std::to_string(static_cast<int>(hit)) + " ";
        }
        EXPECT_EQ(Smoke().IsEmitting(), c.smoke) << "hits " << hits;
        if (c.smoke)
        {
            EXPECT_EQ(Smoke().GetMaxParticles(), c.smokeMax) << "hits " << hits;
        }
        EXPECT_EQ(Fire().IsEmitting(), c.fire) << "hits " << hits;
        engine.Destroy(car->GetSceneObject());
        engine.Destroy(route->GetSceneObject());
        Step();
    }
}

// A shot on the body is a hit of the car: it loses health and tells its listeners.
TEST_F(CarControllerTest, AShotOnTheHullDamagesTheCarUntilItIsDead)
{
    MakeCar();
    int attacked = 0;
    Engine::Connection counted = car->React()->OnAttacked.Subscribe([&attacked] { ++attacked; });
    StartPlay();
    auto* hull = car->React()->attackable.Get();
    ASSERT_NE(hull, nullptr);
    hull->Attacked(40, {0, 0.6f, 1});
    EXPECT_FLOAT_EQ(car->Health()->Health(), 60.0f);
    EXPECT_EQ(attacked, 1);
    hull->Attacked(60, {0, 0.6f, 1});
    EXPECT_TRUE(car->Health()->IsDead());
    EXPECT_FALSE(hull->Collider()->IsEnabled()) << "a wreck takes no more shots";
    EXPECT_TRUE(car->explosible->Exploded());
}

// The ride: seated from the start, driven to the route's end, where the doors
// swing once and each passenger gets out on its side and is lowered back to
// its own height a second later.
TEST_F(CarControllerTest, ARouteEndLetsEachPassengerOutOnItsSideOnce)
{
    MakeCar(10.0f);
    Bots::BotBase* left = AddPassenger("FrontLeft", Direction::Left, -3.0f);
    Bots::BotBase* right = AddPassenger("BackRight", Direction::Right, 3.0f);
    StartPlay();
    EXPECT_TRUE(car->HasPassengers());
    EXPECT_TRUE(Seated(*left, *car));
    EXPECT_TRUE(Seated(*right, *car));
    PlayFor(0.5f);
    EXPECT_TRUE(car->Move()->IsMoving());
    EXPECT_GT(left->GetTransform().GetPosition().y, 0.0f) << "sitting up in the car";

    PlayFor(3.0f);
    ASSERT_FALSE(car->HasPassengers()) << "the car should have arrived";
    EXPECT_EQ(doorSwings, 2) << "once to get in, once to get out";
    for (auto [bot, side] : {std::pair{left, Direction::Left}, std::pair{right, Direction::Right}})
    {
        EXPECT_FALSE(Seated(*bot, *car));
        Engine::Animator* body = bot->GetComponentInChildren<Engine::Animator>(true);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetInteger("CarPart"), static_cast<int>(side));
        EXPECT_GT(bot->GetTransform().GetPosition().z, 8.0f) << "got out where the car stopped";
    }
    PlayFor(2.0f);
    EXPECT_NEAR(left->GetTransform().GetPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(right->GetTransform().GetPosition().y, 0.0f, 1e-3f);
    EXPECT_EQ(doorSwings, 2);
    EXPECT_FALSE(Dead(*left));
}

// Passengers shot dead in their seats stay in the car; whoever is still
// alive gets out at the end of the route.
TEST_F(CarControllerTest, PassengersKilledInTheirSeatsDoNotKeepTheOthersIn)
{
    MakeCar(10.0f, "templates/cars/Pickup.json");
    Bots::BotBase* first = AddPassenger("FrontLeft", Direction::Left, -3.0f);
    Bots::BotBase* second = AddPassenger("FrontRight", Direction::Right, 3.0f);
    Bots::BotBase* last = AddPassenger("BackLeft", Direction::Left, -4.0f);
    StartPlay();
    PlayFor(0.8f);
    first->Health()->Die(BodyPart::Head);
    second->Health()->Die(BodyPart::Head);
    PlayFor(4.0f);
    ASSERT_FALSE(car->HasPassengers());
    EXPECT_FALSE(Seated(*last, *car));
    EXPECT_NEAR(last->GetTransform().GetPosition().y, 0.0f, 1e-3f);
    EXPECT_FALSE(Dead(*last));
}

// A free seat ends the seating at once: nobody after it gets in, the doors
// stay shut and the car does not count as carrying anyone.
TEST_F(CarControllerTest, AnEmptySeatBeforeAnOccupiedOneStopsTheSeating)
{
    MakeCar();
    car->seatings.push_back({});
    Bots::BotBase* late = AddPassenger("FrontRight", Direction::Right, 3.0f);
    StartPlay();
    PlayFor(0.2f);
    EXPECT_FALSE(Seated(*late, *car));
    EXPECT_FALSE(car->HasPassengers());
    EXPECT_EQ(doorSwings, 0);
}

// A car without seats stays parked.
TEST_F(CarControllerTest, ACarWithoutSeatsDoesNotDrive)
{
    MakeCar();
    StartPlay();
    PlayFor(1.0f);
    EXPECT_FALSE(car->Move()->WasStarted());
    EXPECT_EQ(car->GetTransform().GetPosition(), glm::vec3(0.0f));
}

// A barrel going off beside the route sets the driving car off: it blows up
// at its body, its seated passengers die with it (too tough for the blasts'
// rings alone), and it stops where it was.
TEST_F(CarControllerTest, ABarrelBlastWhileDrivingKillsTheSeatedAndStopsTheCar)
{
    MakeCar(30.0f);
    Bots::BotBase* driver = AddPassenger("FrontLeft", Direction::Left, -3.0f);
    Bots::BotBase* rider = AddPassenger("FrontRight", Direction::Right, 3.0f);
    Engine::SceneObject* barrel = Spawn("templates/props/ExplosiveBarrel.json");
    barrel->GetTransform().SetPosition({1.8f, 0, 6});
    for (Bots::BotBase* bot : {driver, rider})
        bot->Health()->initialHealth = 100000.0f;
    StartPlay();
    PlayFor(1.2f);
    ASSERT_TRUE(car->Move()->IsMoving());
    const float zAtBlast = car->GetTransform().GetPosition().z;
    ASSERT_LT(std::abs(zAtBlast - 6.0f), 3.0f) << "the car should be passing the barrel";
    barrel->GetComponent<Entities::ExplosiveAoe>()->Explode();
    PlayFor(0.2f);

    EXPECT_TRUE(car->Health()->IsDead());
    EXPECT_TRUE(car->explosible->Exploded());
    EXPECT_TRUE(car->GetComponent<Entities::ExplosiveAoe>()->Exploded()) << "its own blast goes off too";
    EXPECT_TRUE(Dead(*driver));
    EXPECT_TRUE(Dead(*rider));
    EXPECT_FALSE(car->Move()->IsMoving());
    const float zStopped = car->GetTransform().GetPosition().z;
    PlayFor(1.0f);
    EXPECT_FLOAT_EQ(car->GetTransform().GetPosition().z, zStopped);
}

// Passengers who already got out are not killed by the car blowing up by itself.
TEST_F(CarControllerTest, AWreckAfterArrivalKillsNobodyByItself)
{
    MakeCar(6.0f);
    Bots::BotBase* passenger = AddPassenger("FrontLeft", Direction::Left, -3.0f);
    StartPlay();
    PlayFor(3.0f);
    ASSERT_FALSE(car->HasPassengers());
    passenger->GetTransform().SetPosition({-20, 0, 6}); // walked off, out of the blast
    car->Health()->Die(BodyPart::Body);
    PlayFor(0.2f);
    EXPECT_TRUE(car->explosible->Exploded());
    EXPECT_FALSE(Dead(*passenger));
}

// Both shipped cars carry every part the controller and its reaction name,
// and a bullet alone does not set the blast off: the car must be worn down.
TEST_F(CarControllerTest, ShippedCarsAreWiredAndBulletProofUntilDead)
{
    for (const char* path : {"templates/cars/Saloon.json", "templates/cars/Pickup.json"})
    {
        CarController& shipped = MakeCar(10.0f, path);
        Step();
        EXPECT_NE(shipped.target.Get(), nullptr) << path;
        EXPECT_NE(shipped.animator.Get(), nullptr) << path;
        EXPECT_NE(shipped.explosible.Get(), nullptr) << path;
        ASSERT_NE(shipped.React(), nullptr) << path;
        EXPECT_NE(shipped.React()->attackable.Get(), nullptr) << path;
        EXPECT_NE(shipped.React()->smokeFX.Get(), nullptr) << path;
        EXPECT_NE(shipped.React()->burnFX.Get(), nullptr) << path;
        EXPECT_EQ(shipped.React()->impactFX, FxEnum::MetalShoot) << path;
        EXPECT_FALSE(shipped.React()->smokeFX->IsEmitting()) << path;
        EXPECT_GE(shipped.Health()->InitialHealth(), 100.0f) << path;
        for (const char* seat : {"LookAhead", "FrontLeft", "FrontRight", "BackLeft", "BackRight"})
            EXPECT_NE(shipped.target->GetTransform().Find(std::string("Seats/") + seat), nullptr)
                << path << " " << seat;
        auto* blast = shipped.GetComponent<Entities::ExplosiveAoe>();
        ASSERT_NE(blast, nullptr) << path;
        EXPECT_FALSE(blast->IsEnabled()) << path << ": the blast waits for the car to die";
        EXPECT_EQ(shipped.GetComponent<Gameplay::CarWheels>()->wheels.size(), 4u) << path;
        engine.Destroy(shipped.GetSceneObject());
        engine.Destroy(route->GetSceneObject());
        Step();
    }
}

// Wheels roll while the car drives and stand still while it is parked.
TEST_F(CarControllerTest, WheelsTurnOnlyWhileDriving)
{
    MakeCar(10.0f);
    AddPassenger("FrontLeft", Direction::Left, -3.0f);
    auto* wheels = car->GetComponent<Gameplay::CarWheels>();
    ASSERT_NE(wheels, nullptr);
    ASSERT_EQ(wheels->wheels.size(), 4u);
    Step(10);
    EXPECT_FLOAT_EQ(wheels->Angle(), 0.0f);
    StartPlay();
    PlayFor(1.0f);
    EXPECT_NE(wheels->Angle(), 0.0f);
    const glm::quat expected = Engine::Math::Euler(wheels->Angle(), 0.0f, 0.0f);
    EXPECT_NEAR(std::abs(glm::dot(wheels->wheels[0]->GetTransform().GetLocalRotation(), expected)), 1.0f,
                1e-4f);
}
} // namespace
