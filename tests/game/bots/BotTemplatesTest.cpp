#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Transform.h"
#include "game/bots/BotBase.h"
#include "game/bots/BotCitizen.h"
#include "game/bots/EnemyBase.h"
#include "game/bots/EnemySuitcase.h"
#include "game/bots/KeyEnemy.h"
#include "game/bots/RagdollController.h"
#include "game/bots/SkinProvider.h"
#include "tests/game/bots/BotWorld.h"

#include <algorithm>
#include <glm/geometric.hpp>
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

        // Dressed as the bot's skin says; the rig keeps its skeleton and
        // animator and shows only the skin's look. A Capitan wears the rig's own.
        auto* skins = root->GetComponent<Entities::SkinProvider>();
        ASSERT_NE(skins, nullptr) << c.path;
        Engine::SceneObject* rig = &root->GetTransform().Find("Character")->GetSceneObject();
        auto* rigLook = rig->GetComponent<Engine::SkinnedMeshRenderer>();
        ASSERT_NE(rigLook, nullptr) << c.path;
        if (bot->skin == Skins::CharacterSkin::Capitan)
        {
            EXPECT_EQ(skins->CurrentSkin(), nullptr) << c.path;
            EXPECT_TRUE(rigLook->IsEnabled()) << c.path;
        }
        else
        {
            ASSERT_NE(skins->CurrentSkin(), nullptr) << c.path;
            EXPECT_EQ(skins->CurrentSkin()->skinType, bot->skin) << c.path;
            EXPECT_FALSE(rigLook->IsEnabled()) << c.path << ": two looks drawn over each other";
        }
        // The head's hit box sits on the head the skin draws, and follows the
        // head bone as the animation moves it.
        Engine::Transform* headBone = rig->GetTransform().Find("Hips/Spine/Chest/Neck/Head");
        ASSERT_NE(headBone, nullptr) << c.path;
        const auto* headBox =
            dynamic_cast<const Engine::BoxCollider*>(bot->React()->attackables[1]->Collider());
        ASSERT_NE(headBox, nullptr) << c.path;
        const glm::vec3 headCentre = headBox->GetTransform().TransformPoint(headBox->center);
        const glm::vec3 drawnHead = headBone->TransformPoint({0.0f, 0.15f, 0.0f});
        EXPECT_LT(glm::distance(headCentre, drawnHead), 0.03f) << c.path;
        EXPECT_GT(headCentre.y - root->GetTransform().GetPosition().y, 1.5f) << c.path << ": head height";
        EXPECT_TRUE(headBox->IsEnabled()) << c.path << ": the ragdoll leaves the hit box alone";

        // What the bot holds sits in its right hand, so it follows the arm.
        const Engine::Transform* hand =
            rig->GetTransform().Find("Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R");
        ASSERT_NE(hand, nullptr) << c.path;
        EXPECT_EQ(bot->character->weaponHolder->GetTransform().GetParent(), hand) << c.path;

        const auto& allowed = Bots::BotBase::AvailableSkin(bot->type);
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), bot->skin), allowed.end()) << c.path;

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
// The shipped citizen calls for help while it idles, and stops once it has
// been alerted.
TEST_F(BotTemplatesTest, TheShippedCitizenCallsForHelpUntilItIsAlerted)
{
    auto source = content.LoadTemplate("templates/bots/Citizen.json");
    ASSERT_NE(source, nullptr);
    Engine::SceneObject* root = source->Instantiate(engine, nullptr);
    auto* citizen = root->GetComponent<Bots::BotCitizen>();
    ASSERT_NE(citizen, nullptr);
    Engine::ParticleSystem* help = citizen->helpFX.Get();
    ASSERT_NE(help, nullptr) << "the help call is wired";
    StepSeconds(2.0f);
    EXPECT_TRUE(help->IsEmitting()) << "idle: calling for help";
    EXPECT_GT(help->ParticleCount(), 0);
    EXPECT_GT(help->GetTransform().GetPosition().y, 2.0f) << "above the head";
    for (const Engine::Particle& p : help->Particles())
        EXPECT_GT(p.velocity.y, 0.0f) << "the call rises";

    Engine::SceneObject& passing = CreateObject("Passing");
    passing.SetTag("Bullet");
    citizen->React()->reactZone->OnTriggerEnter(*passing.AddComponent<Engine::BoxCollider>());
    StepSeconds(2.0f);
    EXPECT_FALSE(help->IsPlaying()) << "alerted: the call stops";
}
} // namespace
