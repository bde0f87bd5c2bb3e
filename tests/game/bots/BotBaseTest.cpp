#include "engine/render/MeshRenderer.h"
#include "game/bots/EnemyBase.h"
#include "game/bots/KeyEnemy.h"
#include "tests/game/bots/BotWorld.h"

#include <string>
#include <vector>

namespace
{
class BotBaseTest : public BotWorld
{
protected:
    ~BotBaseTest() override { DestroyAllObjects(); }

    // Logs the health's and the reaction's events, and what the bot looked
    // like when the registry (the last death listener) heard of the death.
    void Listen(const Bot& bot, Engine::SceneObject* key = nullptr)
    {
        connections.push_back(
            bot.health->OnHealthChanged.Subscribe([this](float) { events.push_back("changed"); }));
        connections.push_back(bot.health->OnDie.Subscribe(
            [this, bot, key]
            {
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

    std::vector<std::string> events;
    std::vector<Engine::ScopedConnection> connections;
};

TEST_F(BotBaseTest, DeadBotsEventsComeInOrderAndOnlyOnce)
{
    Engine::SceneObject* key = nullptr;
    Bot bot = MakeBot<Bots::KeyEnemy>("Key enemy");
    key = &CreateObject("Key", &bot.base->GetSceneObject());
    static_cast<Bots::KeyEnemy*>(bot.base)->key = key;
    Step();
    Listen(bot, key);

    bot.head->Attacked(40.0f, {0, 1.7f, 0});
    EXPECT_EQ(events,
              (std::vector<std::string>{"changed", "die zone-off parts-off key-hidden", "attacked", "head"}));
    EXPECT_TRUE(bot.base->GetComponent<Engine::Rigidbody>()->isKinematic);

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
    EXPECT_EQ(events, std::vector<std::string>{"die zone-off parts-off"});
    EXPECT_EQ(bot.react->HitPoint(), glm::vec3(0.0f)) << "the death throw starts from the origin";
}

TEST_F(BotBaseTest, WinAndLossFreezeEveryLivingBot)
{
    for (bool win : {true, false})
    {
        Bot bot = MakeBot<Bots::EnemyBase>(win ? "Winner" : "Loser");
        Step();
        bot.body->Attacked(10.0f, {0, 1, 0});
        ASSERT_TRUE(bot.bar->holder->IsActiveSelf());
        (win ? game->OnWin : game->OnLose).Raise();
        EXPECT_FALSE(bot.bar->holder->IsActiveSelf());
        EXPECT_FALSE(bot.react->ZoneCollider()->IsEnabled());
        EXPECT_FALSE(bot.head->Collider()->IsEnabled());
        EXPECT_FALSE(bot.health->IsDead());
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
    ASSERT_EQ(bot.base->FocusOutlines().size(), 1u) << "one outline rims the whole body";
    Engine::Outline* rim = bot.base->FocusOutlines()[0].Get();
    EXPECT_EQ(&rim->GetSceneObject(), &rig);
    EXPECT_EQ(rim->color, glm::vec4(1.0f, 0.0f, 0.13f, 1.0f));
    EXPECT_EQ(rim->skipTag, "Weapon");
    EXPECT_EQ(gun.GetComponent<Engine::Outline>(), nullptr);

    bot.body->Attacked(100.0f, {0, 1, 0});
    EXPECT_FALSE(rim->IsEnabled());
}
} // namespace
