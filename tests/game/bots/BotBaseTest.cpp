/*
 * Checks how bots respond to hits, alerts, blasts, car rides and the end of the level. Bots are
 * built in code, and one frame is stepped once their extra fields are set. After that the tests
 * drive them by calling their parts directly and raising the game's events, so no projectile has
 * to fly. Results are read from collider and component flags and from handlers that record events.
 * The looping tests build a fresh bot in each pass and destroy it at the end, because the passes
 * share one game object and its win and loss events.
 */
#include "engine/path/PathCreator.h"
#include "engine/render/MeshRenderer.h"
#include "game/bots/EnemyBase.h"
#include "game/bots/EnemySuitcase.h"
#include "game/bots/KeyEnemy.h"
#include "tests/game/bots/BotWorld.h"

#include <string>
#include <vector>

namespace
{
class BotBaseTest : public BotWorld
{
protected:
    // Runs before this class's members are destroyed, so handlers that fire while objects go down
    // still find the event log. The base destructor's own call would come too late for that.
    ~BotBaseTest() override { DestroyAllObjects(); }

    // Logs the health's and the reaction's events, and what the bot looked
    // like when the registry (the last death listener) heard of the death.
    void Listen(const Bot& bot, Engine::SceneObject* key = nullptr)
    {
        connections.push_back(
            bot.health->OnHealthChanged.Subscribe([this](float) { events.push_back("changed"); }));
        // The lambda takes a copy of the Bot, which is a struct of pointers, so the handler
        // doesn't depend on the caller's variable.
        connections.push_back(bot.health->OnDie.Subscribe(
            [this, bot, key]
            {
                // Suffixes are added according to the state at the moment of the event, so one
                // string proves what was already switched off before this listener ran.
                std::string seen = "die";
                if (!bot.react->ZoneCollider()->IsEnabled())
                    seen += " zone-off";
                if (!bot.head->Collider()->IsEnabled() && !bot.body->Collider()->IsEnabled())
                    seen += " parts-off";
                if (key && !key->IsActiveSelf())
                    seen += " key-hidden";
                events.push_back(seen);
            }));
        connections.push_back(bot.react->OnAttacked.Subscribe([this] { events.push_back("attacked"); }));
        connections.push_back(bot.react->OnAttackedBody.Subscribe(
            [this](BodyPart part) { events.push_back(part == BodyPart::Head ? "head" : "body"); }));
    }

    // A straight run of 6 units at the default speed: half a second's
    // start delay, then 2 s of running.
    std::function<void(Engine::SceneObject&)> RunPath(bool enabled)
    {
        // MakeBot runs this on the bot's root before it adds the kind component, which looks these
        // parts up on creation. The flag is captured by value because the function outlives this
        // call.
        return [this, enabled](Engine::SceneObject& root)
        {
            auto& path = CreateWith<Engine::PathCreator>("RunPath");
            path.SetAnchors({{0, 0, 0}, {6, 0, 0}});
            auto* move = root.AddComponent<Entities::BotMove>();
            // A disabled mover gives a bot that has a path but stays where it stands.
            move->isEnabled = enabled;
            move->path = &path;
            move->target = &root;
            root.AddComponent<Bots::EnemyShoot>();
        };
    }

    std::vector<std::string> events;
    // Declared after the log, so the connections are destroyed before the strings their handlers
    // write to.
    std::vector<Engine::ScopedConnection> connections;
};

TEST_F(BotBaseTest, DeadBotsEventsComeInOrderAndOnlyOnce)
{
    Engine::SceneObject* key = nullptr;
    Bot bot = MakeBot<Bots::KeyEnemy>("Key enemy");
    key = &CreateObject("Key", &bot.base->GetSceneObject());
    // Set after MakeBot because the key is a child of the bot's root, which doesn't exist earlier.
    static_cast<Bots::KeyEnemy*>(bot.base)->key = key;
    Step();
    Listen(bot, key);

    // This one call must produce all four entries, as no frame is stepped before the comparison.
    // The health change comes first, then the death, then the two hit events.
    bot.head->Attacked(40.0f, {0, 1.7f, 0});
    EXPECT_EQ(events,
              (std::vector<std::string>{"changed", "die zone-off parts-off key-hidden", "attacked", "head"}));
    EXPECT_TRUE(bot.base->GetComponent<Engine::Rigidbody>()->isKinematic);

    // Emptied so that the comparison below covers just the second and third attempts to kill the
    // bot.
    events.clear();
    StepSeconds(1.0f);
    bot.health->Die(BodyPart::Body);
    bot.base->Explode({5, 0, 0});
    EXPECT_EQ(events, std::vector<std::string>{}) << "a dead bot dies once";
    EXPECT_FALSE(bot.bar->holder->IsActiveSelf());
}

TEST_F(BotBaseTest, ExplosionKillsABotThatWasNeverHit)
{
    Bot bot = MakeBot<Bots::BotBase>();
    auto* explosible = bot.base->GetSceneObject().AddComponent<Entities::Explosible>();
    bot.react->explosible = explosible;
    Step();
    Listen(bot);
    bot.base->Explode({5, 0, 0});
    // A blast death raises no health change and no hit event, so the death is the sole entry.
    EXPECT_EQ(events, std::vector<std::string>{"die zone-off parts-off"});
    EXPECT_EQ(bot.react->HitPoint(), glm::vec3(5, 0, 0)) << "the death throw starts from the blast";
}

TEST_F(BotBaseTest, WinAndLossFreezeEveryLivingBot)
{
    for (bool win : {true, false})
    {
        Bot bot = MakeBot<Bots::EnemyBase>(win ? "Winner" : "Loser");
        Step();
        // A light hit brings the bar up first; otherwise its being hidden later would prove
        // nothing.
        bot.body->Attacked(10.0f, {0, 1, 0});
        ASSERT_TRUE(bot.bar->holder->IsActiveSelf());
        (win ? game->OnWin : game->OnLose).Raise();
        EXPECT_FALSE(bot.bar->holder->IsActiveSelf());
        EXPECT_FALSE(bot.react->ZoneCollider()->IsEnabled());
        EXPECT_FALSE(bot.head->Collider()->IsEnabled());
        EXPECT_FALSE(bot.health->IsDead());
        // Removed so that the loss raised in the second pass meets a bot that hasn't been frozen
        // already.
        engine.Destroy(bot.base->GetSceneObject());
        StepSeconds(2.0f);
    }
}

TEST_F(BotBaseTest, FocusOutlinesTheBodyButNotTheWeaponUntilDeath)
{
    Bot bot = MakeBot<Bots::BotBase>();
    Engine::SceneObject& rig = CreateObject("Rig", &bot.base->GetSceneObject());
    auto* character = rig.AddComponent<Entities::Character>();
    rig.AddComponent<Engine::MeshRenderer>();
    Engine::SceneObject& hat = CreateObject("Hat", &rig);
    hat.AddComponent<Engine::MeshRenderer>();
    Engine::SceneObject& gun = CreateObject("Gun");
    gun.SetTag("Weapon");
    gun.AddComponent<Engine::MeshRenderer>();
    gun.GetTransform().SetParent(&rig.GetTransform(), false);
    bot.base->character = character;
    Step();

    bot.base->Focus();
    // Three renderers sit under the rig (its own, the hat's and the gun's), yet one outline is
    // expected.
    ASSERT_EQ(bot.base->FocusOutlines().size(), 1u) << "one outline rims the whole body";
    Engine::Outline* rim = bot.base->FocusOutlines()[0].Get();
    EXPECT_EQ(&rim->GetSceneObject(), &rig);
    EXPECT_EQ(rim->color, glm::vec4(1.0f, 0.0f, 0.13f, 1.0f));
    EXPECT_EQ(rim->skipTag, "Weapon");
    EXPECT_EQ(rim->width, 1.0f);
    EXPECT_EQ(gun.GetComponent<Engine::Outline>(), nullptr);

    bot.body->Attacked(100.0f, {0, 1, 0});
    EXPECT_FALSE(rim->IsEnabled());
}
TEST_F(BotBaseTest, EnemyOpensFireAfterTheAlertOrAtTheEndOfItsRun)
{
    struct Case
    {
        bool runs;
        float from, to; // seconds after the alert
    };
    // The stayer fires about 0.2 s after the alert. The runner waits 0.5 s and runs 6 units in 2
    // s, so it fires at about 2.5 s, inside 2.4 to 2.7.
    for (const Case& c : {Case{false, 0.19f, 0.25f}, Case{true, 2.4f, 2.7f}})
    {
        Bot bot = MakeBot<Bots::EnemyBase>(c.runs ? "Runner" : "Stayer", RunPath(c.runs));
        Step();
        std::vector<float> started;
        auto connection = static_cast<Bots::EnemyBase*>(bot.base)->Shoot()->OnShootStart.Subscribe(
            [&] { started.push_back(engine.time.time); });
        Engine::SceneObject& passing = CreateObject("Passing");
        passing.SetTag("Bullet");
        // Calling the handler directly fixes the moment of the alert, with no collider having to
        // travel into the zone.
        bot.zone->OnTriggerEnter(*passing.AddComponent<Engine::BoxCollider>());
        const float alertedAt = engine.time.time;
        // Runs well past the latest allowed start, so a second start would also be caught. The
        // fine step suits a window just 0.06 s wide.
        StepSeconds(4.0f, 0.01f);
        ASSERT_EQ(started.size(), 1u) << (c.runs ? "runner" : "stayer");
        EXPECT_GE(started[0] - alertedAt, c.from);
        EXPECT_LE(started[0] - alertedAt, c.to);
        engine.Destroy(bot.base->GetSceneObject());
        engine.Destroy(passing);
        Step();
    }
}

TEST_F(BotBaseTest, TheLevelsEndCancelsAnAlertsPendingStartOfFire)
{
    for (bool win : {true, false})
    {
        Bot bot = MakeBot<Bots::EnemyBase>(win ? "Winner" : "Loser", RunPath(false));
        Step();
        int started = 0;
        auto connection =
            static_cast<Bots::EnemyBase*>(bot.base)->Shoot()->OnShootStart.Subscribe([&] { ++started; });
        Engine::SceneObject& passing = CreateObject("Passing");
        passing.SetTag("Bullet");
        bot.zone->OnTriggerEnter(*passing.AddComponent<Engine::BoxCollider>());
        // Halfway through the 0.2 s between alert and fire, so the start is still pending when the
        // level ends.
        StepSeconds(0.1f, 0.01f);
        (win ? game->OnWin : game->OnLose).Raise();
        StepSeconds(2.0f, 0.01f);
        EXPECT_EQ(started, 0) << (win ? "won" : "lost") << ": alerted 0.1 s before the end";
        engine.Destroy(bot.base->GetSceneObject());
        engine.Destroy(passing);
        Step();
    }
}

TEST_F(BotBaseTest, CarrierEscapesAfterItsWaitUnlessKilledWhileWaiting)
{
    struct Case
    {
        bool killedWhileWaiting;
        int escapes;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 0}})
    {
        Bot bot = MakeBot<Bots::EnemySuitcase>("Carrier", RunPath(true));
        auto* carrier = static_cast<Bots::EnemySuitcase*>(bot.base);
        Step();
        std::vector<Engine::SceneObject*> escaped;
        auto connection =
            carrier->OnEscaped.Subscribe([&](Engine::SceneObject* body) { escaped.push_back(body); });
        // The carrier sets off on the game's start, not on an alert. Its run ends after about 2.5
        // s.
        game->OnGameStart.Raise();
        StepSeconds(3.0f, 0.01f); // at the end of the run, waiting
        EXPECT_TRUE(carrier->IsEscaping());
        if (c.killedWhileWaiting)
            bot.body->Attacked(100.0f, {0, 1, 0});
        // Brings the total to 7 s, so the wait has to end between 3 s and 7 s after the start for
        // the first case to pass.
        StepSeconds(4.0f, 0.01f);
        EXPECT_EQ(static_cast<int>(escaped.size()), c.escapes);
        if (c.escapes == 1)
        {
            EXPECT_EQ(escaped[0], &carrier->GetSceneObject()) << "no rig here: the carrier itself";
            EXPECT_FALSE(bot.react->ZoneCollider()->IsEnabled()) << "an escaped carrier is frozen";
        }
        engine.Destroy(bot.base->GetSceneObject());
        Step();
    }
}
TEST_F(BotBaseTest, PassengerRidesWithItsZoneOffAndGetsOutOnItsOwnFeet)
{
    Bot bot = MakeBot<Bots::EnemyBase>("Passenger");
    auto* explosible = bot.base->GetSceneObject().AddComponent<Entities::Explosible>();
    auto* explosibleBox = bot.base->GetSceneObject().AddComponent<Engine::BoxCollider>();
    // Called by hand now that the box exists, since the component was added before it.
    explosible->OnCreate();
    bot.react->explosible = explosible;
    Step();

    Engine::SceneObject& car = CreateObject("Car");
    car.GetTransform().SetPosition({10, 0.5f, 0});
    Engine::SceneObject& seat = CreateObject("Seat", &car);
    seat.GetTransform().SetLocalPosition({1, 0, 0});
    Engine::SceneObject& outPos = CreateObject("Out", &car);
    outPos.GetTransform().SetLocalPosition({0, 0.3f, 0});

    bot.base->SitInTheCar(car, seat, outPos, 1);
    EXPECT_EQ(bot.base->GetTransform().GetParent(), &car.GetTransform());
    // The bot is placed at the exit point's local position, not at the seat's, which is (1, 0, 0).
    EXPECT_EQ(bot.base->GetTransform().GetLocalPosition(), glm::vec3(0, 0.3f, 0));
    EXPECT_FALSE(bot.react->ZoneCollider()->IsEnabled());
    EXPECT_TRUE(bot.head->Collider()->IsEnabled()) << "a passenger can still be shot";
    EXPECT_FALSE(explosibleBox->IsEnabled());

    bot.base->ExitCar(1);
    EXPECT_EQ(bot.base->GetTransform().GetParent(), nullptr);
    EXPECT_TRUE(bot.react->ZoneCollider()->IsEnabled());
    EXPECT_TRUE(explosibleBox->IsEnabled());
    StepSeconds(1.6f);
    // The exit point is at height 0.5 + 0.3 = 0.8, so the bot has to come down to 0 within the 1.6
    // s.
    EXPECT_NEAR(bot.base->GetTransform().GetPosition().y, 0.0f, 1e-4f) << "back down at its starting height";
}
} // namespace
