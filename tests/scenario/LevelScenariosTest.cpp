#include "engine/storage/Storage.h"
#include "game/bots/BotBase.h"
#include "game/bots/BotsHolder.h"
#include "game/combat/PlayerBase.h"
#include "game/progression/GameControl.h"
#include "game/progression/GameLabels.h"
#include "game/progression/LevelHandler.h"
#include "game/progression/LevelSetup.h"
#include "game/progression/SaveKeys.h"
#include "sdk/AdMediation.h"
#include "sdk/AdOverlayPresenter.h"
#include "sdk/MainThreadQueue.h"
#include "tests/scenario/ContentGame.h"
#include "tests/support/ToolkitReset.h"

#include <charconv>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

namespace
{
using StaticData::SaveKeys;

// A small open level in front of the player's marker, for the scenarios that
// the shipped level list cannot play yet: `missions` is the JSON list of
// missions, `bots` the bot instances under the registry, `extra` more
// children of the root (paths).
std::string LevelJson(const std::string& name, const std::string& missions, const std::string& bots,
                      const std::string& extra = "")
{
    return R"({
  "name": ")" +
           name +
           R"(",
  "components": [{"type": "LevelSetup", "fields": {
    "levelMissions": )" +
           missions + R"(,
    "playerWeapon": "Sniper", "playerMarker": "PlayerMarker",
    "weaponsData": "weapons/WeaponsData.json", "levelReward": 60, "headShotBonus": 10}}],
  "children": [
    {"name": "Ground", "transform": {"position": [0, 0, 10]}, "components": [
      {"type": "MeshRenderer", "fields": {"mesh": "Box", "size": [40, 0.1, 40], "center": [0, 0.05, 0]}},
      {"type": "BoxCollider", "fields": {"center": [0, 0.05, 0], "size": [40, 0.1, 40]}}]},
    {"name": "PlayerMarker", "transform": {"position": [0, 1.6, -8]}},)" +
           extra + R"(
    {"name": "Bots", "components": [{"type": "BotsHolder"}], "children": [)" +
           bots + R"(]}
  ]
})";
}

std::string Bot(const std::string& kind, const std::string& name, float x, float z,
                const std::string& more = "")
{
    return R"({"template": "templates/bots/)" + kind + R"(.json", "name": ")" + name +
           R"(", "transform": {"position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
           R"(], "rotation": [0, 180, 0]})" + more + "}";
}

// A rocket's blast kills around the point it is aimed at, and its reload is
// long: the scenarios play the weapons that hit what they aim at.
bool AimedWeapon(const Scenario::LevelBots& level)
{
    return level.weapon != "Rocket";
}

// Fewer bots leave less in the way of the one that matters.
int FewestBots(const Scenario::LevelBots& level)
{
    return level.Total();
}

// A reward as the win screen writes it: the shortest text that reads back as
// the same float, so whole values have no point.
std::string RewardText(float value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return "+" + std::string(text, end);
}

class LevelScenariosTest : public ContentGame
{
protected:
    // The level, chosen and booted at its template index with level number 1.
    void BootLevel(int index)
    {
        templateIndex = index;
        StartAt(index, LevelNumber);
        Boot();
    }

    // What every loss leaves behind: the lose screen with its cause, nothing
    // paid, the same level still saved; Retry plays the same level again.
    void ExpectLoss(LoseCause cause, float moneyBefore)
    {
        EXPECT_EQ(Game().State(), GameState::Lose);
        EXPECT_EQ(Game().LoseCause(), cause);
        ASSERT_TRUE(RunUntil([this] { return Shows("Lose"); }, 2.0f)) << "no lose screen";
        EXPECT_FALSE(Shows("Ingame"));
        EXPECT_FALSE(Shows("Win"));
        Seconds(0.6f);
        const std::string label = StaticData::GameLabels::LoseCause(cause);
        EXPECT_NE(TextsOf("Lose").find(label), std::string::npos) << "the lose screen shows:\n"
                                                                  << TextsOf("Lose") << "and not " << label;
        EXPECT_EQ(Money(), moneyBefore);
        EXPECT_EQ(Saved(SaveKeys::LevelTextIndex), LevelNumber);
        EXPECT_EQ(Saved(SaveKeys::LevelDataIndex), templateIndex);

        const std::string level = LevelName();
        const Engine::Ref<Controls::GameControl> lost(&Game());
        ASSERT_TRUE(TapButton("Lose", "RetryButton"));
        ASSERT_TRUE(RunUntil(
            [&]
            {
                return Controls::GameControl::Instance &&
                       Controls::GameControl::Instance.Get() != lost.Get() && Shows("Ingame");
            },
            3.0f))
            << "Retry did not reload the level";
        EXPECT_FALSE(Shows("Lose"));
        EXPECT_EQ(Game().State(), GameState::Initial);
        EXPECT_EQ(LevelName(), level);
        EXPECT_EQ(Handler().LevelTextIndex(), LevelNumber);
        EXPECT_EQ(Game().LevelDataIndex(), templateIndex);
        EXPECT_EQ(Money(), moneyBefore);
    }

    float AimDistance(const Bots::BotBase& bot) const
    {
        return glm::length(HeadOf(bot) - Game().player->GetTransform().GetPosition());
    }

    static constexpr int LevelNumber = 1;
    int templateIndex = 0;
};

TEST_F(LevelScenariosTest, ShootingEveryTargetWinsAndNextPaysAndMovesOn)
{
    // Enemies only: no citizen in the line of fire and no carrier running off.
    const int index = ChooseLevel(
        [](const Scenario::LevelBots& level)
        { return AimedWeapon(level) && level.Shooters() > 0 && level.citizens == 0 && level.carriers == 0; },
        FewestBots, "ScenarioWin",
        LevelJson("ScenarioWin", R"([{"botType": "Enemy"}])",
                  Bot("Enemy", "Left", -2.0f, 10.0f) + "," + Bot("Enemy", "Right", 2.5f, 12.0f)));
    const int levelCount = static_cast<int>(Levels().size());
    // The robot player clears the level through the finger, as --autoplay does.
    robotPlays = true;
    ASSERT_NO_FATAL_FAILURE(BootLevel(index));
    const float before = Money();
    const float reward = Game().currentLevel->levelReward;
    const float perHeadShot = Game().currentLevel->headShotBonus;
    const std::string level = LevelName();
    ASSERT_TRUE(RunUntil([this] { return Game().State() != GameState::Initial; }, 10.0f)) << "never started";
    ASSERT_TRUE(RunUntil([this] { return Game().State() != GameState::InGame; }, 180.0f))
        << "the level is still being played";
    ASSERT_EQ(Game().State(), GameState::Win) << "lost by cause " << static_cast<int>(Game().LoseCause());
    // Won on its missions: every bot of each kind to defeat is down.
    for (const Controls::Mission& mission : Game().currentLevel->levelMissions)
        for (Bots::BotBase* bot : BotsOf(mission.botType))
        {
            EXPECT_EQ(IsDead(*bot), mission.botType != BotType::Citizen) << bot->GetName();
        }
    const int headShots = Registry().HeadShots();

    ASSERT_TRUE(RunUntil([this] { return Shows("Win"); }, 3.0f)) << "no win screen";
    EXPECT_FALSE(Shows("Ingame"));
    EXPECT_EQ(Money(), before) << "nothing is paid before the win screen is left";
    Frames(2);
    const std::string texts = TextsOf("Win");
    EXPECT_NE(texts.find(StaticData::GameLabels::WinCompleted(LevelNumber)), std::string::npos) << texts;
    EXPECT_NE(texts.find(RewardText(reward)), std::string::npos) << texts;
    EXPECT_NE(texts.find(RewardText(perHeadShot * static_cast<float>(headShots))), std::string::npos)
        << texts;
    // The robot goes on with the screen's Next.
    ASSERT_TRUE(
        RunUntil([this] { return Handler().LevelTextIndex() == LevelNumber + 1 && Shows("Ingame"); }, 20.0f))
        << "Next did not start the next level";
    EXPECT_FALSE(Shows("Win"));
    EXPECT_EQ(Saved(SaveKeys::LevelTextIndex), LevelNumber + 1);
    EXPECT_EQ(Saved(SaveKeys::LevelDataIndex), (index + 1) % levelCount);
    EXPECT_EQ(Saved(SaveKeys::LevelIndex), 1) << "the scene index moves on from the first start's 0";
    EXPECT_EQ(Money(), before + reward + perHeadShot * static_cast<float>(headShots));
    EXPECT_EQ(Engine::Storage::Saves().Load(SaveKeys::Coins, 0.0f), Money());
}

TEST_F(LevelScenariosTest, ShootingACitizenLosesWithTheCitizensDeath)
{
    const int index = ChooseLevel(
        [](const Scenario::LevelBots& level)
        { return AimedWeapon(level) && level.citizens > 0 && level.carriers == 0; },
        FewestBots, "ScenarioCitizen",
        LevelJson("ScenarioCitizen", R"([{"botType": "Enemy"}, {"botType": "Citizen"}])",
                  Bot("Enemy", "Thug", 3.0f, 12.0f) + "," + Bot("Citizen", "Passer", -2.0f, 10.0f)));
    ASSERT_NO_FATAL_FAILURE(BootLevel(index));
    const float before = Money();
    StartGesture();
    const std::vector<Bots::BotBase*> citizens = BotsOf(BotType::Citizen);
    ASSERT_FALSE(citizens.empty());
    EXPECT_TRUE(ShootDead(*citizens.front()));
    ExpectLoss(LoseCause::CitizenDead, before);
}

TEST_F(LevelScenariosTest, ACarrierLeftAloneEscapesAndTheLevelIsLost)
{
    const int index = ChooseLevel(
        [](const Scenario::LevelBots& level)
        { return AimedWeapon(level) && level.carriers > 0 && level.citizens == 0; },
        FewestBots, "ScenarioEscape",
        LevelJson(
            "ScenarioEscape", R"([{"botType": "Suitcase"}])",
            Bot("SuitcaseCarrier", "Carrier", 0.0f, 10.0f,
                R"(, "overrides": {"": {"BotMove": {"path": {"ref": "Escape", "component": "PathCreator"}}}})"),
            R"(
    {"name": "Escape", "transform": {"position": [0, 0, 10]}, "components": [
      {"type": "PathCreator", "fields": {"anchors": [[0, 0, 0], [5, 0, 2], [10, 0, 6]]}}]},)"));
    ASSERT_NO_FATAL_FAILURE(BootLevel(index));
    const float before = Money();
    // Until the first touch the carriers stand still.
    const std::vector<Bots::BotBase*> carriers = BotsOf(BotType::Suitcase);
    ASSERT_FALSE(carriers.empty());
    const glm::vec3 waiting = carriers.front()->GetTransform().GetPosition();
    Seconds(8.0f);
    EXPECT_EQ(Game().State(), GameState::Initial);
    EXPECT_EQ(carriers.front()->GetTransform().GetPosition(), waiting);

    StartGesture();
    ASSERT_EQ(Game().State(), GameState::InGame);
    ASSERT_TRUE(RunUntil([this] { return Game().State() != GameState::InGame; }, 90.0f))
        << "the carrier never got away";
    ExpectLoss(LoseCause::SuitcaseEscaped, before);
}

TEST_F(LevelScenariosTest, EnemiesAlertedByAShotKillThePlayer)
{
    // Armed enemies and nothing that ends the level another way first.
    const int index =
        ChooseLevel([](const Scenario::LevelBots& level)
                    { return AimedWeapon(level) && level.Shooters() > 0 && level.carriers == 0; },
                    // More guns end it sooner.
                    [](const Scenario::LevelBots& level) { return -level.Shooters(); }, "ScenarioKilled",
                    LevelJson("ScenarioKilled", R"([{"botType": "Enemy"}])",
                              Bot("Enemy", "Left", -3.0f, 12.0f) + "," + Bot("Enemy", "Middle", 0.0f, 14.0f) +
                                  "," + Bot("Enemy", "Right", 3.0f, 12.0f)));
    ASSERT_NO_FATAL_FAILURE(BootLevel(index));
    const float before = Money();
    StartGesture();
    std::vector<Bots::BotBase*> shooters = BotsOf(BotType::Enemy);
    for (Bots::BotBase* boss : BotsOf(BotType::Boss))
        shooters.push_back(boss);
    ASSERT_FALSE(shooters.empty());
    // Enemies that have not been alerted hold their fire.
    const float fullHealth = PlayerHealth();
    Seconds(5.0f);
    EXPECT_EQ(PlayerHealth(), fullHealth);
    // Just beside the head of the nearest enemy: the shot misses it but
    // passes through its alert zone.
    Bots::BotBase* near = shooters.front();
    for (Bots::BotBase* shooter : shooters)
        if (AimDistance(*shooter) < AimDistance(*near))
            near = shooter;
    const glm::vec3 head = HeadOf(*near);
    const glm::vec3 toHead = head - Game().player->GetTransform().GetPosition();
    const glm::vec3 miss = head + 0.8f * glm::normalize(glm::vec3(toHead.z, 0.0f, -toHead.x));
    EXPECT_TRUE(ShootAt([miss] { return miss; }));
    EXPECT_FALSE(IsDead(*near));
    ASSERT_TRUE(RunUntil([this] { return Game().State() != GameState::InGame; }, 240.0f))
        << "the player is still alive with " << PlayerHealth() << " health";
    EXPECT_LE(PlayerHealth(), 0.0f);
    ExpectLoss(LoseCause::Killed, before);
}
// In a window an advertisement stays until someone presses its close control;
// the robot must do that through the finger, or it never plays on.
TEST_F(LevelScenariosTest, TheRobotClosesAnAdvertisementThroughItsCloseControl)
{
    Testing::ResetSdks();
    robotPlays = true;
    Boot();
    auto& presenter = Sdk::AdOverlayPresenter::Create(World());
    auto& sdk = Sdk::AdMediation::Instance();
    auto pump = [](double seconds)
    {
        auto& queue = Sdk::MainThreadQueue::Main();
        queue.Pump(queue.Now() + seconds);
    };
    int hidden = 0;
    sdk.Interstitial.OnAdHiddenEvent.Connect([&](const std::string&, const Sdk::AdInfo&) { ++hidden; });
    sdk.SetSdkKey("key");
    sdk.InitializeSdk();
    pump(1.0);
    sdk.LoadInterstitial("inter");
    pump(1.0);
    ASSERT_TRUE(sdk.IsInterstitialReady("inter"));
    sdk.ShowInterstitial("inter", "OnLevelComplete");
    Frames(2);
    ASSERT_TRUE(presenter.IsOverlayShown());

    EXPECT_TRUE(RunUntil([&] { return !presenter.IsOverlayShown(); }, 10.0f)) << "the robot never closed it";
    pump(0.1);
    EXPECT_EQ(hidden, 1);
    // And it plays on: the first touch starts the level.
    EXPECT_TRUE(RunUntil([this] { return Game().State() != GameState::Initial; }, 10.0f));
    Testing::ResetSdks();
}
} // namespace
