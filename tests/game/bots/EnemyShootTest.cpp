/*
 * Checks when an armed enemy fires, where its shots are aimed, what stops it and which pistol it
 * is given. The fixture sets up a player with nested hit areas; MakeEnemy adds a bot with a
 * hand-built gun and subscribes to its shots, so shotTimes and shooters fill as frames are
 * stepped. Each test runs a frame after making its bot, before letting it act. The last test
 * builds no gun and uses a weapons controller over the shipped data instead.
 */
#include "game/bots/EnemyShoot.h"

#include "engine/physics/Bounds.h"
#include "engine/render/TrailRenderer.h"
#include "engine/storage/Storage.h"
#include "game/bots/EnemyBase.h"
#include "game/combat/Bullet.h"
#include "game/combat/DamageZone.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/Weapon.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponsController.h"
#include "game/weapons/WeaponsData.h"
#include "tests/game/bots/BotWorld.h"

#include <memory>
#include <vector>

namespace
{
// Notes which weapon it was asked to equip; the shipped pistols have no
// model to build here.
class EquipLog : public Bots::EnemyShoot
{
public:
    Weapons::WeaponConfig* equipped = nullptr;
    void UpdateWeapon(Weapons::WeaponConfig& config) override
    {
        equipped = &config;
        EnemyShoot::UpdateWeapon(config);
    }
};

// An armed bot with a pistol that fires real projectiles, and a player
// 20 units ahead whose body area sits inside a wider ignore area.
class EnemyShootTest : public BotWorld
{
protected:
    EnemyShootTest()
    {
        Engine::SceneObject& playerObject = CreateObject("Player");
        playerObject.GetTransform().SetPosition({0, 0, 20});
        Engine::SceneObject& zoneObject = CreateObject("DamageZone", &playerObject);
        zone = zoneObject.AddComponent<Player::DamageZone>();
        // The areas share one centre and nest: body 1 by 2, excluded 2 by 3, ignored 6 by 5. Near
        // misses belong in the frame left between the last two, which starts 1 unit to the side or
        // 1.5 up or down and ends at 3 and 2.5.
        zone->bodyArea = Area(zoneObject, "BodyArea", {1, 2, 0.2f});
        zone->ignoreArea = Area(zoneObject, "IgnoreArea", {6, 5, 0.2f});
        zone->ignoreExcludeArea = Area(zoneObject, "ExcludeArea", {2, 3, 0.2f});
        player = playerObject.AddComponent<Player::PlayerBase>();
        player->damageZone = zone;
        game->player = player;

        auto data = std::make_shared<SO::WeaponData>();
        data->category = WeaponCategory::Gun;
        data->bulletPrefab = content.ParseTemplate(
            R"({"name": "EnemyBullet", "tag": "Bullet", "components": [{"type": "Bullet"}]})",
            "templates/test/EnemyBullet.json");
        config = std::make_unique<Weapons::WeaponConfig>(data);
    }
    // Runs before the members go, so the objects are destroyed while the config their weapon
    // points to and the shot lists still exist.
    ~EnemyShootTest() override { DestroyAllObjects(); }

    // Serves one enemy per test, as a second call would overwrite `shoot` and `connection`.
    Bot MakeEnemy()
    {
        Bot bot = MakeBot<Bots::EnemyBase>("Enemy",
                                           [this](Engine::SceneObject& root)
                                           {
                                               shoot = root.AddComponent<Bots::EnemyShoot>();
                                               Engine::SceneObject& gun = CreateObject("Gun", &root);
                                               auto* weapon = gun.AddComponent<Weapons::Weapon>();
                                               weapon->config = config.get();
                                               weapon->handLaunchPoint = &CreateObject("Muzzle", &gun);
                                               shoot->currentWeapon = weapon;
                                           });
        // Has to follow MakeBot, whose callback sets `shoot`. The time noted is that of the frame,
        // so it is only as fine as the step.
        connection = shoot->OnShoot.Subscribe(
            [this](Engine::SceneObject* shooter)
            {
                shotTimes.push_back(engine.time.time);
                shooters.push_back(shooter);
            });
        return bot;
    }

    Engine::Collider* Area(Engine::SceneObject& parent, const char* name, glm::vec3 size)
    {
        auto* box = CreateObject(name, &parent).AddComponent<Engine::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        return box;
    }

    // Depth is ignored, so only the place across and up counts; edges are inside.
    static bool Inside(const Engine::Bounds& bounds, glm::vec3 p)
    {
        const glm::vec3 min = bounds.Min(), max = bounds.Max();
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }

    Player::DamageZone* zone = nullptr;
    Player::PlayerBase* player = nullptr;
    Bots::EnemyShoot* shoot = nullptr;
    std::unique_ptr<Weapons::WeaponConfig> config;
    std::vector<float> shotTimes;
    std::vector<Engine::SceneObject*> shooters;
    // Declared last and so destroyed first, before the vectors its callback writes to.
    Engine::ScopedConnection connection;
};

TEST_F(EnemyShootTest, AlertedEnemyFiresAtTheSteadyRhythm)
{
    Bot bot = MakeEnemy();
    bot.base->GetSceneObject().SetLayer(9);
    Step();
    Engine::SceneObject& passing = CreateObject("Passing");
    passing.SetTag("Bullet");
    // The zone is told directly, with no physics contact, that something tagged Bullet has
    // entered.
    bot.zone->OnTriggerEnter(*passing.AddComponent<Engine::BoxCollider>());
    const float alertedAt = engine.time.time;

    StepSeconds(15.0f, 0.01f);
    ASSERT_EQ(shotTimes.size(), 3u);
    // Shots come 5.5 s apart, so a fourth would be due at 20.2 s, past the 15 s run. The first is
    // 0.2 s later than the 3.5 s it takes after a direct StartShoot.
    const float expected[] = {3.7f, 9.2f, 14.7f};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(shotTimes[i] - alertedAt, expected[i], 0.025f) << "shot " << i;
    for (Engine::SceneObject* shooter : shooters)
        EXPECT_EQ(shooter, &bot.base->GetSceneObject()) << "the turning root is reported";
    const auto bullets = engine.Scenes().FindObjectsOfType<Weapons::Bullet>(true);
    ASSERT_FALSE(bullets.empty());
    for (Weapons::Bullet* bullet : bullets)
        EXPECT_EQ(bullet->GetSceneObject().GetLayer(), 9) << "bullets fly on the shooter's layer";
}

TEST_F(EnemyShootTest, EachShotDrawsATracerFromTheMuzzle)
{
    MakeEnemy();
    Step();
    shoot->StartShoot();
    StepSeconds(3.6f, 0.01f); // the first shot leaves 3.5 s after the start
    ASSERT_EQ(shotTimes.size(), 1u);
    EXPECT_FALSE(engine.Scenes().FindObjectsOfType<Engine::TrailRenderer>().empty());
}

TEST_F(EnemyShootTest, DeathDuringTheAimStopsThatShotAndStartShootNeverRestarts)
{
    Bot bot = MakeEnemy();
    Step();
    shoot->StartShoot();
    StepSeconds(3.2f, 0.01f); // the aiming animation of the first shot has begun
    bot.body->Attacked(100.0f, {0, 1, 0});
    EXPECT_FALSE(shoot->CanShoot());
    shoot->StartShoot();
    // Long enough to show both failures: the pending shot was due 0.3 s later, and a restarted one
    // would come after 3.5 s.
    StepSeconds(10.0f, 0.01f);
    EXPECT_TRUE(shotTimes.empty());
}

TEST_F(EnemyShootTest, AimChanceDecidesBetweenTheBodyAndBesideIt)
{
    MakeEnemy();
    Step();
    const Engine::Bounds body = zone->bodyArea->GetBounds();
    const Engine::Bounds ignore = zone->ignoreArea->GetBounds();
    const Engine::Bounds exclude = zone->ignoreExcludeArea->GetBounds();
    struct Case
    {
        float aimChance;
        int expectedOnBody; // of 200 shots
    };
    // Just the two ends are tried, where the outcome is certain for all 200 shots and needs no
    // tolerance for chance.
    for (const Case& c : {Case{1.0f, 200}, Case{0.0f, 0}})
    {
        shoot->aimChance = c.aimChance;
        int onBody = 0;
        for (int shot = 0; shot < 200; ++shot)
        {
            const glm::vec3 point = shoot->GetShootPoint();
            // Relative to the centre, (2, 0) is a proper near miss, while (0.8, 0) fails: off the
            // body but within the excluded area's half width of 1.
            if (Inside(body, point))
                ++onBody;
            else
                EXPECT_TRUE(Inside(ignore, point) && !Inside(exclude, point))
                    << "a near miss lands beside the body";
        }
        EXPECT_EQ(onBody, c.expectedOnBody) << "aim chance " << c.aimChance;
    }
}
TEST_F(EnemyShootTest, EnemiesCarryTheFirstPistolForAGunAndTheSecondOtherwise)
{
    Engine::Storage::OpenInMemory();
    Controls::WeaponsController::ResetInstance();
    Engine::SceneObject& weaponsObject = CreateObject("Weapons");
    // Inactive until `data` is set, so the controller has its weapons when it is switched on.
    weaponsObject.SetActive(false);
    auto* weapons = weaponsObject.AddComponent<Controls::WeaponsController>();
    weapons->data = content.LoadAsset<SO::WeaponsData>("weapons/WeaponsData.json");
    weaponsObject.SetActive(true);
    std::vector<Weapons::WeaponConfig>* guns = weapons->GetItemsByCategory(WeaponCategory::Gun);
    ASSERT_NE(guns, nullptr);
    ASSERT_GE(guns->size(), 2u) << "enemies need two pistols";

    struct Case
    {
        WeaponCategory chosen;
        std::size_t entry;
    };
    // Both pistols come from the Gun list: choosing Gun takes entry 0, the other categories tried
    // take entry 1.
    for (const Case& c :
         {Case{WeaponCategory::Gun, 0}, Case{WeaponCategory::Riffle, 1}, Case{WeaponCategory::Sniper, 1}})
    {
        EquipLog* log = nullptr;
        Bot bot = MakeBot<Bots::EnemyBase>("Armed",
                                           [&](Engine::SceneObject& root)
                                           {
                                               log = root.AddComponent<EquipLog>();
                                               log->weaponCategory = c.chosen;
                                           });
        Step();
        // Compares addresses, so the config has to be the controller's own entry and not a copy.
        EXPECT_EQ(log->equipped, &(*guns)[c.entry]) << static_cast<int>(c.chosen);
        engine.Destroy(bot.base->GetSceneObject());
        Step();
    }
    // Done here rather than left to the destructor, so the objects go before the controller
    // instance and storage are reset.
    DestroyAllObjects();
    Controls::WeaponsController::ResetInstance();
    Engine::Storage::Reset();
}
} // namespace
