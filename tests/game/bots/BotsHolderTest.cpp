/*
 * Checks the registry of a level's bots: what it counts, which events it raises on a death and in
 * what order, and how a lost level reports its cause. A test adds its bots first, then calls
 * Build, and only then listens and kills, since the totals come from the bots that are active when
 * the level is built. Deaths, saved citizens and collected keys go into one list of strings, so a
 * single comparison checks both the values and their order.
 */
#include "game/bots/BotsHolder.h"

#include "game/bots/BotCitizen.h"
#include "game/bots/EnemySuitcase.h"
#include "game/bots/KeyEnemy.h"
#include "tests/game/bots/BotsLevelFixture.h"

#include <fmt/format.h>
#include <string>
#include <vector>

namespace
{
using Bots::BotBase;
using Bots::BotsHolder;

class BotsHolderTest : public BotsLevel
{
protected:
    // Records the registry's events and the controller's keys, in order.
    void Listen()
    {
        // The kind is written as its enum number: in the expected lists below, 0 is an enemy and 3
        // a boss.
        holder->OnBotDie.Subscribe(
            [this](BotType type, int dead)
            { events.push_back(fmt::format("die {} {}", static_cast<int>(type), dead)); });
        holder->OnCitizensSaved.Subscribe([this](int total)
                                          { events.push_back(fmt::format("saved {}", total)); });
        control->OnKeyCollect.Subscribe(
            [this](int count, glm::vec3 at)
            { events.push_back(fmt::format("key {} at {} {} {}", count, at.x, at.y, at.z)); });
    }

    // True as soon as the bot has an outline, even one that is switched off. Whether it is lit has
    // to be checked on the outlines themselves.
    static bool Outlined(const BotBase& bot) { return !bot.FocusOutlines().empty(); }

    std::vector<std::string> events;
};

TEST_F(BotsHolderTest, CountsEveryActiveBotBelowItByKind)
{
    for (BotType type : {BotType::Enemy, BotType::Enemy, BotType::Enemy, BotType::Boss, BotType::Citizen,
                         BotType::Citizen, BotType::Suitcase})
        AddBot(type);
    // Switched off when the level is built: never part of it.
    AddBot(BotType::Enemy, glm::vec3(0.0f), "Asleep").GetSceneObject().SetActive(false);
    // Outside the registry's tree.
    CreateObject("Elsewhere").AddComponent<Bots::EnemyBase>();
    Build(false);

    struct Case
    {
        BotType type;
        int total;
    };
    const Case cases[] = {
        {BotType::Enemy, 3}, {BotType::Boss, 1}, {BotType::Citizen, 2}, {BotType::Suitcase, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(holder->TotalCountOfType(c.type), c.total) << static_cast<int>(c.type);
    // Three enemies, one boss and one suitcase carrier. The two citizens are among the seven bots
    // but are not enemies.
    EXPECT_EQ(holder->TotalEnemiesCount(), 5);
    EXPECT_EQ(holder->Bots().size(), 7u);
    const auto kinds = BotsHolder::EnemiesTypes();
    EXPECT_EQ(std::vector<BotType>(kinds.begin(), kinds.end()),
              (std::vector<BotType>{BotType::Boss, BotType::Suitcase, BotType::Enemy}));
}

// Enemies, bosses and carriers count together towards the last one standing, while the dead count
// in each event is kept per kind. When the last one falls, the citizens are reported saved first
// and its own death after that.
TEST_F(BotsHolderTest, TheLastEnemyIsOutlinedAndItsDeathSavesTheCitizensBeforeItIsCounted)
{
    BotBase& first = AddBot(BotType::Enemy);
    BotBase& second = AddBot(BotType::Enemy);
    BotBase& third = AddBot(BotType::Enemy);
    BotBase& boss = AddBot(BotType::Boss);
    BotBase& citizenA = AddBot<Bots::BotCitizen>(BotType::Citizen);
    AddBot<Bots::BotCitizen>(BotType::Citizen);
    Build(false);
    Listen();

    Kill(first);
    Kill(boss);
    // Two enemies are still up here, second and third, so neither is the last.
    EXPECT_FALSE(Outlined(second));
    Kill(third);
    // Three of the four enemy-kind bots are down: the one left is marked.
    EXPECT_TRUE(Outlined(second));
    EXPECT_FALSE(Outlined(citizenA));
    Kill(second);
    EXPECT_EQ(events, (std::vector<std::string>{"die 0 1", "die 3 1", "die 0 2", "saved 2", "die 0 3"}));
    // Its death put the outline out again.
    for (const auto& rim : second.FocusOutlines())
        EXPECT_FALSE(rim->IsEnabled());
}

TEST_F(BotsHolderTest, ALoneEnemyIsNeverOutlined)
{
    BotBase& only = AddBot(BotType::Enemy);
    AddBot<Bots::BotCitizen>(BotType::Citizen);
    Build(false);
    Listen();
    Kill(only);
    // An empty list, not merely outlines that are off: with one enemy from the start, no earlier
    // death ever left it as the last.
    EXPECT_FALSE(Outlined(only));
    EXPECT_EQ(events, (std::vector<std::string>{"saved 1", "die 0 1"}));
}

TEST_F(BotsHolderTest, BotsThatLoseTheLevelNameTheirCauseAndTheirBody)
{
    struct Case
    {
        const char* name;
        bool escape; // else the citizen dies
        LoseCause cause;
    };
    const Case cases[] = {{"citizen killed", false, LoseCause::CitizenDead},
                          {"carrier escaped", true, LoseCause::SuitcaseEscaped}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The level and its Bots root go with everything else, so both are made again below before
        // any bot is added.
        DestroyAllObjects();
        Step();
        level = &CreateWith<Controls::LevelSetup>("Level");
        botsRoot = &CreateObject("Bots", &level->GetSceneObject());
        events.clear();
        BotBase& citizen = AddBot<Bots::BotCitizen>(BotType::Citizen);
        auto& carrier = AddBot<Bots::EnemySuitcase>(BotType::Suitcase);
        AddBot(BotType::Enemy);
        Build(false);
        Listen();
        control->StartGame();

        BotBase& loser = c.escape ? static_cast<BotBase&>(carrier) : citizen;
        // Raising the event by hand stands for the end of the carrier's run, so no path or walking
        // time is needed.
        if (c.escape)
            carrier.OnEscaped.Raise(&carrier.character->GetSceneObject());
        else
            Kill(citizen);
        EXPECT_EQ(control->State(), GameState::Lose);
        EXPECT_EQ(control->LoseCause(), c.cause);
        // A citizen's death is not a kill: nothing is counted or raised.
        EXPECT_TRUE(events.empty());
        StepSeconds(0.6f);
        // The camera is given the loser's character object, not the bot's root.
        EXPECT_EQ(camera->LoseTarget(), &loser.character->GetSceneObject());
    }
}

TEST_F(BotsHolderTest, TheFirstLossDecidesTheCause)
{
    BotBase& citizen = AddBot<Bots::BotCitizen>(BotType::Citizen);
    auto& carrier = AddBot<Bots::EnemySuitcase>(BotType::Suitcase);
    Build(false);
    control->StartGame();
    carrier.OnEscaped.Raise(&carrier.character->GetSceneObject());
    Kill(citizen);
    // Either loss alone gives its own cause, as the test above shows. If the later one overwrote
    // the first, this would read CitizenDead.
    EXPECT_EQ(control->LoseCause(), LoseCause::SuitcaseEscaped);
}

TEST_F(BotsHolderTest, AKeyCarrierDropsItsKeyAtItsCentreBeforeItIsCounted)
{
    auto& carrier = AddBot<Bots::KeyEnemy>(BotType::Enemy, glm::vec3(4.0f, 0.0f, 10.0f));
    Engine::SceneObject& key = CreateObject("Key", &carrier.GetSceneObject());
    carrier.key = &key;
    // Keeps the carrier from being the last enemy, so only the key and its death belong in the
    // list.
    AddBot(BotType::Enemy);
    Build(false);
    Listen();
    Kill(carrier);
    // The carrier stands at (4, 0, 10) and its centre point is one unit up, which gives the key's
    // position 4 1 10. The key comes before the death.
    EXPECT_EQ(events, (std::vector<std::string>{"key 1 at 4 1 10", "die 0 1"}));
    EXPECT_EQ(control->KeysCollected(), 1);
    EXPECT_FALSE(key.IsActiveSelf());
}

TEST_F(BotsHolderTest, DeadCountsAreKeptPerKind)
{
    BotBase& enemyA = AddBot(BotType::Enemy);
    BotBase& bossA = AddBot(BotType::Boss);
    BotBase& enemyB = AddBot(BotType::Enemy);
    BotBase& bossB = AddBot(BotType::Boss);
    // Never killed, so the level still has an enemy and no citizens are reported saved.
    AddBot(BotType::Enemy);
    Build(false);
    Listen();
    Kill(enemyA);
    Kill(bossA);
    Kill(bossB);
    Kill(enemyB);
    // The kills alternate between kinds, so a shared counter would run 1, 2, 3, 4 instead of 1, 1,
    // 2, 2.
    EXPECT_EQ(events, (std::vector<std::string>{"die 0 1", "die 3 1", "die 3 2", "die 0 2"}));
}

TEST_F(BotsHolderTest, HeadShotsCountHitsTheBotAcceptedOnTheHead)
{
    BotBase& bot = AddBot(BotType::Enemy);
    // Set before the level is built, and high enough for the bot to live through the three
    // accepted hits.
    bot.Health()->initialHealth = 1000.0f;
    Build(false);
    const BodyPart hits[] = {BodyPart::Head, BodyPart::Body, BodyPart::Head};
    for (BodyPart part : hits)
    {
        bot.React()->AttackedBody(10.0f, glm::vec3(0.0f), part);
        // Inside the cooldown: the bot ignores it, so it is no head shot.
        bot.React()->AttackedBody(10.0f, glm::vec3(0.0f), BodyPart::Head);
        // Longer than the cooldown, so the first hit of the next round is accepted again.
        StepSeconds(0.6f);
    }
    // Five of the six hits are aimed at the head, but three of those fall inside the cooldown.
    // Only the first and third rounds count.
    EXPECT_EQ(holder->HeadShots(), 2);
}

TEST_F(BotsHolderTest, TheLastShooterIsTheTurningRootOfTheEnemyThatFiredLast)
{
    auto& a = AddBot(BotType::Enemy);
    auto& b = AddBot(BotType::Boss);
    Build(false);
    EXPECT_EQ(holder->LastShooter(), nullptr);
    // OnShoot carries the root that turns towards the target, and the registry keeps the object
    // from the latest shot, whatever the shooter's kind.
    a.Shoot()->OnShoot.Raise(a.controlPoint.Get());
    b.Shoot()->OnShoot.Raise(b.controlPoint.Get());
    EXPECT_EQ(holder->LastShooter(), b.controlPoint.Get());
}

TEST_F(BotsHolderTest, TheCentreOfBotsAveragesEveryCentrePointDeadOrAlive)
{
    BotBase& dead = AddBot(BotType::Enemy, glm::vec3(-2.0f, 0.0f, 10.0f));
    AddBot(BotType::Citizen, glm::vec3(4.0f, 0.0f, 20.0f));
    Build(false);
    Kill(dead);
    const glm::vec3 centre = holder->CenterPointOfBots();
    // The dead bot still counts: x is (-2 + 4) / 2 = 1 and z is (10 + 20) / 2 = 15. Leaving it out
    // would give 4 and 20.
    EXPECT_FLOAT_EQ(centre.x, 1.0f);
    EXPECT_FLOAT_EQ(centre.y, 1.0f);
    EXPECT_FLOAT_EQ(centre.z, 15.0f);
}

TEST_F(BotsHolderTest, ADestroyedRegistryHearsNoMoreDeaths)
{
    BotBase& bot = AddBot(BotType::Enemy);
    AddBot(BotType::Enemy);
    Build(false);
    int raised = 0;
    holder->OnBotDie.Subscribe([&raised](BotType, int) { ++raised; });
    // Only the registry is destroyed and the bots stay, so it must let go of their events.
    // Otherwise the kill below would still reach it.
    engine.Destroy(*holder);
    Step();
    Kill(bot);
    EXPECT_EQ(raised, 0);
}
} // namespace
