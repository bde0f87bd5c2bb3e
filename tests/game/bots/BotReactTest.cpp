/*
 * Checks how a bot answers hits on its body and head and things that enter its react zone. Most
 * tests build a bot with MakeBot, step the world so its parts start, call Attacked on a hit zone
 * or deliver a contact, then read back health, labels, effects, the health bar and the raised
 * events. Bots here start with 70 health. Tests that loop over cases share one engine, so each
 * pass must destroy its bot before the next begins.
 */
#include "engine/time/Time.h"
#include "tests/game/bots/BotWorld.h"

#include <string>
#include <vector>

namespace
{
class BotReactTest : public BotWorld
{
protected:
    ~BotReactTest() override { DestroyAllObjects(); }
};

TEST_F(BotReactTest, OneHitCountsPerHalfSecondOfRealTimeWhateverTheTimeScale)
{
    struct Case
    {
        float timeScale;
        float gap; // real seconds between the two hits
        float healthAfter;
    };
    // At scale 0.1 a real gap of 0.6 s is only 0.06 s of game time. A cooldown counted in game
    // time would refuse that second hit and leave 60 instead of 50.
    for (const Case& c :
         {Case{1.0f, 0.3f, 60.0f}, Case{1.0f, 0.6f, 50.0f}, Case{0.1f, 0.3f, 60.0f}, Case{0.1f, 0.6f, 50.0f}})
    {
        Bot bot = MakeBot<Bots::BotBase>();
        Step();
        engine.time.timeScale = c.timeScale;
        bot.body->Attacked(10.0f, {0, 1, 0});
        StepSeconds(c.gap);
        bot.body->Attacked(10.0f, {0, 1, 0});
        EXPECT_FLOAT_EQ(bot.health->Health(), c.healthAfter) << "scale " << c.timeScale << ", gap " << c.gap;
        // The engine outlives the pass, so the scale must be back at 1 before the clean-up steps
        // and the next bot.
        engine.time.timeScale = 1.0f;
        engine.Destroy(bot.base->GetSceneObject());
        StepSeconds(2.0f); // labels and effects back in their pools
    }
}

TEST_F(BotReactTest, HitInsideTheCooldownShowsNothing)
{
    Bot bot = MakeBot<Bots::BotBase>();
    Step();
    std::vector<BodyPart> hits;
    auto connection = bot.react->OnAttackedBody.Subscribe([&](BodyPart part) { hits.push_back(part); });
    bot.body->Attacked(10.0f, {0, 1, 0});
    const std::vector<std::string> afterFirst = Labels();
    // No step runs between the two hits, so this one is sure to fall inside the cooldown. It lands
    // on the other zone, which shows that head and body share one cooldown.
    bot.head->Attacked(10.0f, {0, 1.7f, 0});
    EXPECT_EQ(Labels(), afterFirst);
    EXPECT_EQ(Playing("Head"), 0);
    EXPECT_EQ(hits, std::vector<BodyPart>{BodyPart::Body});
    // The refused hit at 1.7 must not overwrite the stored point of the accepted one.
    EXPECT_FLOAT_EQ(bot.react->HitPoint().y, 1.0f);
}

TEST_F(BotReactTest, HeadShotsAreMultipliedAndLabelsShowWhatWasLost)
{
    struct Case
    {
        BodyPart part;
        float damage;
        float multiplier;
        float healthAfter; // 0 once dead
        const char* label;
        bool dead;
        bool barShown;
    };
    // The multiplier applies to the head only, and the label is cut to the health that was left.
    // Head 40 x 2 = 80 against 70 shows -70, head 20 x 1.5 = 30 leaves 40, and body 30 stays 30
    // although the multiplier is 2.
    for (const Case& c : {Case{BodyPart::Head, 40.0f, 2.0f, 0.0f, "-70", true, false},
                          Case{BodyPart::Body, 30.0f, 2.0f, 40.0f, "-30", false, true},
                          Case{BodyPart::Head, 20.0f, 1.5f, 40.0f, "-30", false, true},
                          Case{BodyPart::Body, 70.0f, 2.0f, 0.0f, "-70", true, false},
                          Case{BodyPart::Body, 100.0f, 2.0f, 0.0f, "-70", true, false}})
    {
        const std::string name =
            std::string(c.part == BodyPart::Head ? "head " : "body ") + std::to_string(c.damage);
        Bot bot = MakeBot<Bots::BotBase>();
        bot.react->headShotDamageMultiplier = c.multiplier;
        Step();
        std::vector<BodyPart> hits;
        auto connection = bot.react->OnAttackedBody.Subscribe([&](BodyPart part) { hits.push_back(part); });

        (c.part == BodyPart::Head ? bot.head : bot.body)->Attacked(c.damage, {0, 1, 0});

        EXPECT_FLOAT_EQ(bot.health->Health(), c.healthAfter) << name;
        EXPECT_EQ(bot.health->IsDead(), c.dead) << name;
        EXPECT_EQ(Labels(), std::vector<std::string>{c.label}) << name;
        EXPECT_EQ(Playing("Head"), c.part == BodyPart::Head ? 1 : 0) << name;
        EXPECT_EQ(hits, std::vector<BodyPart>{c.part}) << name;
        EXPECT_EQ(bot.bar->holder->IsActiveSelf(), c.barShown) << name;
        // The fill is checked for survivors only, because a kill hides the bar. 40 of 70 gives
        // about 0.57.
        if (c.barShown)
        {
            EXPECT_FLOAT_EQ(bot.fill->GetFillAmount(), c.healthAfter / 70.0f) << name;
        }

        engine.Destroy(bot.base->GetSceneObject());
        // Labels() gathers what is showing in the whole scene, so a label left from this case
        // would break the exact comparison in the next.
        StepSeconds(2.0f);
    }
}

TEST_F(BotReactTest, HeadShotEffectPlaysAboveTheCentrePoint)
{
    Bot bot = MakeBot<Bots::BotBase>();
    bot.base->GetTransform().SetPosition({3, 0, 5});
    Step();
    // The centre point sits one unit above the root, at (3, 1, 5), and the effect is expected one
    // unit above that. The hit height of 1.7 has no part in the result.
    bot.head->Attacked(10.0f, {3, 1.7f, 5});
    int found = 0;
    for (Engine::ParticleSystem* fx : engine.Scenes().FindObjectsOfType<Engine::ParticleSystem>())
        if (fx->IsPlaying() && fx->GetSceneObject().GetName().find("Head") != std::string::npos)
        {
            ++found;
            const glm::vec3 at = fx->GetTransform().GetPosition();
            EXPECT_FLOAT_EQ(at.x, 3.0f);
            EXPECT_FLOAT_EQ(at.y, 2.0f);
            EXPECT_FLOAT_EQ(at.z, 5.0f);
        }
    EXPECT_EQ(found, 1);
}

TEST_F(BotReactTest, ReactZoneFiresOnceForABulletOrAnOutsideExplosive)
{
    struct Case
    {
        const char* tag;
        int fired;
    };
    // "Body" is the tag MakeBot gives its hit zones, so that row shows a body part entering the
    // zone raises no alarm.
    for (const Case& c : {Case{"Bullet", 1}, Case{"OutExplosive", 1}, Case{"Untagged", 0}, Case{"Body", 0},
                          Case{"Attackable", 0}})
    {
        Bot bot = MakeBot<Bots::BotBase>();
        Step();
        int fired = 0;
        auto connection = bot.react->OnReactZoneTriggered.Subscribe([&] { ++fired; });
        Engine::SceneObject& first = CreateObject("Passing");
        first.SetTag(c.tag);
        auto* firstCollider = first.AddComponent<Engine::BoxCollider>();
        Engine::SceneObject& second = CreateObject("Passing again");
        second.SetTag(c.tag);
        auto* secondCollider = second.AddComponent<Engine::BoxCollider>();

        // Two contacts delivered in the same step, then a later one.
        bot.zone->OnTriggerEnter(*firstCollider);
        bot.zone->OnTriggerEnter(*secondCollider);
        Step();
        bot.zone->OnTriggerEnter(*firstCollider);

        EXPECT_EQ(fired, c.fired) << c.tag;
        // The zone switches its collider off once it has fired and leaves it on after a contact it
        // ignores.
        EXPECT_EQ(bot.react->ZoneCollider()->IsEnabled(), c.fired == 0) << c.tag;
        engine.Destroy(bot.base->GetSceneObject());
        engine.Destroy(first);
        engine.Destroy(second);
        Step();
    }
}

TEST_F(BotReactTest, ReactZoneFiresForABulletFlyingThroughIt)
{
    Bot bot = MakeBot<Bots::BotBase>();
    int fired = 0;
    auto connection = bot.react->OnReactZoneTriggered.Subscribe([&] { ++fired; });
    Engine::SceneObject& bullet = CreateObject("Bullet");
    bullet.SetTag("Bullet");
    bullet.GetTransform().SetPosition({0, 1, -20});
    bullet.AddComponent<Engine::BoxCollider>()->size = {0.1f, 0.1f, 0.1f};
    bullet.AddComponent<Engine::Rigidbody>()->isKinematic = true;
    Step();
    for (int frame = 0; frame < 20; ++frame)
    {
        // The bullet moves 4 units a frame from z -20 to 56 while the zone reaches only from -3 to
        // 3. Just frame 5, at z 0, puts it inside, so a single overlapping step has to be enough
        // to fire.
        bullet.GetTransform().SetPosition({0, 1, -20.0f + 4.0f * static_cast<float>(frame)});
        Step(1, 0.02f);
    }
    EXPECT_EQ(fired, 1);
}

TEST_F(BotReactTest, SkinChangeResizesOnlyABoxHead)
{
    Bot bot = MakeBot<Bots::BotBase>();
    Step();
    bot.base->OnSkinChanged({0.3f, 0.4f, 0.5f}, {0, 0.2f, 0});
    auto* head = dynamic_cast<Engine::BoxCollider*>(bot.head->Collider());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->size, glm::vec3(0.3f, 0.4f, 0.5f));
    EXPECT_EQ(head->center, glm::vec3(0, 0.2f, 0));
    auto* body = dynamic_cast<Engine::BoxCollider*>(bot.body->Collider());
    // Still the 0.5 cube from MakeBot, so the skin's size reached the head and not the body.
    EXPECT_EQ(body->size, glm::vec3(0.5f));
}
} // namespace
