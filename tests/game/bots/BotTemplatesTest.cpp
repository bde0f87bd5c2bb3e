#include "engine/animation/Animator.h"
#include "game/bots/BotBase.h"
#include "game/bots/BotCitizen.h"
#include "game/bots/EnemyBase.h"
#include "game/bots/EnemySuitcase.h"
#include "game/bots/KeyEnemy.h"
#include "game/bots/RagdollController.h"
#include "tests/game/bots/BotWorld.h"

#include <string>

namespace
{
class BotTemplatesTest : public BotWorld
{
protected:
    ~BotTemplatesTest() override { DestroyAllObjects(); }
};

// Every shipped bot loads, wires its parts together and can be hit, alerted
// and killed through its own hit zones and react zone.
TEST_F(BotTemplatesTest, ShippedBotsWireThemselvesAndDie)
{
    struct Case
    {
        const char* path;
        BotType type;
        bool armed;
    };
    for (const Case& c : {Case{"templates/bots/Enemy.json", BotType::Enemy, true},
                          Case{"templates/bots/KeyEnemy.json", BotType::Enemy, true},
                          Case{"templates/bots/Boss.json", BotType::Boss, true},
                          Case{"templates/bots/SuitcaseCarrier.json", BotType::Suitcase, false},
                          Case{"templates/bots/Citizen.json", BotType::Citizen, false}})
    {
        logs.Clear();
        auto source = content.LoadTemplate(c.path);
        ASSERT_NE(source, nullptr) << c.path;
        Engine::SceneObject* root = source->Instantiate(engine, nullptr);
        ASSERT_NE(root, nullptr) << c.path;
        Step();

        auto* bot = root->GetComponent<Bots::BotBase>();
        ASSERT_NE(bot, nullptr) << c.path;
        EXPECT_EQ(bot->type, c.type) << c.path;
        EXPECT_EQ(root->GetComponent<Bots::EnemyShoot>() != nullptr, c.armed) << c.path;
        ASSERT_NE(bot->Health(), nullptr) << c.path;
        ASSERT_NE(bot->React(), nullptr) << c.path;
        ASSERT_NE(bot->React()->ZoneCollider(), nullptr) << c.path << ": the react zone has no collider";
        ASSERT_EQ(bot->React()->attackables.size(), 2u) << c.path;

        int alerts = 0;
        auto connection = bot->React()->OnReactZoneTriggered.Subscribe([&] { ++alerts; });
        Engine::SceneObject& passing = CreateObject("Passing");
        passing.SetTag("Bullet");
        bot->React()->reactZone->OnTriggerEnter(*passing.AddComponent<Engine::BoxCollider>());
        EXPECT_EQ(alerts, 1) << c.path;

        // The rig is an instance below the bot: its animator is the one the
        // ragdoll must stop, or the dead body keeps playing its idle.
        auto* ragdoll = root->GetComponent<Entities::RagdollController>();
        ASSERT_NE(ragdoll, nullptr) << c.path;
        auto* rigAnimator = root->GetComponentInChildren<Engine::Animator>();
        ASSERT_NE(rigAnimator, nullptr) << c.path;
        EXPECT_EQ(ragdoll->anim.Get(), rigAnimator) << c.path;
        EXPECT_TRUE(rigAnimator->IsEnabled()) << c.path << ": animated while alive";

        const float health = bot->Health()->initialHealth;
        bot->React()->attackables[1]->Attacked(health, glm::vec3(0.0f, 1.8f, 0.0f));
        EXPECT_TRUE(bot->Health()->IsDead()) << c.path << ": a head shot of the full health kills";
        EXPECT_FALSE(rigAnimator->IsEnabled()) << c.path << ": the dead body is left to physics";
        for (const auto& body : ragdoll->RigidBodies())
            EXPECT_FALSE(body->isKinematic) << c.path << ", " << body->GetSceneObject().GetName();

        // This world has no weapons controller, no run path drawn for the
        // carrier and no blood effect; anything else is the template's fault.
        std::string errors;
        for (const auto& line : logs.Lines())
            if (line.level == Engine::LogLevel::Error && line.text.find("to equip") == std::string::npos &&
                line.text.find("without a path") == std::string::npos &&
                line.text.find("'BloodExplosion'") == std::string::npos)
                errors += line.text + "\n";
        EXPECT_EQ(errors, "") << c.path;
        logs.Clear();
        engine.Destroy(*root);
        engine.Destroy(passing);
        StepSeconds(2.0f);
    }
}
} // namespace
