/*
 * Loads the weapons, projectiles, player, scenery and effects from the content files and plays
 * them in a stepped scene, so that a wrong reference, tag, collider or effect in the data fails
 * here. Helpers on the fixture turn catalogue entries into weapon data that has its templates. A
 * test then makes a player, wraps the data in config, hands it to shoot, fires and steps until the
 * projectile has landed. Results are read from the damages list, from small counting components
 * and from the particle systems that are emitting. Since damages grows over a whole test, a test
 * that fires several weapons and counts hits has to clear it in between.
 */
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/DamageZone.h"
#include "game/combat/FxSettings.h"
#include "game/combat/IExplosible.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/PlayerReact.h"
#include "game/combat/RocketBullet.h"
#include "game/weapons/WeaponsData.h"
#include "tests/game/combat/ShooterFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{
// A bot's alert zone or a barrel's fuse: counts the shots passing through.
class ShotCounter : public Engine::Component
{
public:
    // Counts entries and not time spent inside, so one projectile crossing the zone should add
    // exactly one.
    void OnTriggerEnter(Engine::Collider& other) override
    {
        // Other colliders that touch the zone are ignored. The count therefore depends on the
        // projectile templates carrying this tag, which the catalogue test checks for each weapon.
        if (other.CompareTag("Bullet"))
            ++enters;
    }
    int enters = 0;
};

// A barrel stand-in that counts the blasts reaching it.
class CountingExplosive : public Engine::Component, public Entities::IExplosible
{
public:
    // Keeps the origin of each call, so the size of the list is the number of blasts that arrived
    // and an empty list means none did.
    void Explode(glm::vec3 origin) override { origins.push_back(origin); }
    std::vector<glm::vec3> origins;
};

// The shipped weapons and the player as the content builds them.
class WeaponContentTest : public ShooterFixture
{
protected:
    // Each catalogue weapon with its model and projectile templates. The
    // catalogue may name them itself; otherwise they are found by the
    // weapon's type and category, the way the templates are laid out.
    std::vector<std::shared_ptr<const SO::WeaponData>> Catalogue()
    {
        // Loaded on each call. When the asset does not load the result is an empty list, which the
        // callers notice by its size or by finding no weapon.
        auto data = content.LoadAsset<SO::WeaponsData>("weapons/WeaponsData.json");
        std::vector<std::shared_ptr<const SO::WeaponData>> all;
        if (!data)
            return all;
        // The order of the lists is the order of the result: snipers come first, and the test on
        // zones takes the front entry as its sniper.
        for (const auto* list : {&data->snipers, &data->rockets, &data->riffles, &data->guns})
            for (const auto& weapon : *list)
                all.push_back(WithTemplates(*weapon));
        return all;
    }

    // Fills in a template only where the entry has none, so one named by the catalogue wins over
    // the one found by path.
    std::shared_ptr<const SO::WeaponData> WithTemplates(const SO::WeaponData& weapon)
    {
        // The entry passed in is const and stays as loaded; the templates go into a copy that the
        // caller shares.
        auto copy = std::make_shared<SO::WeaponData>(weapon);
        // The template name is what follows the first underscore: a key "A_B_C" gives "B_C". With
        // no underscore find returns npos, and npos + 1 wraps to 0, so the whole key is used.
        const std::string name = weapon.saveKey.substr(weapon.saveKey.find('_') + 1);
        if (!copy->weaponPrefab)
            copy->weaponPrefab = content.LoadTemplate("templates/weapons/" + name + ".json");
        if (!copy->bulletPrefab)
            copy->bulletPrefab = content.LoadTemplate("templates/weapons/projectiles/" +
                                                      ProjectileOf(weapon.category) + ".json");
        return copy;
    }

    // Names the projectile file for a category. A new category needs its own case here, or it
    // falls through to the last return along with Gun.
    static std::string ProjectileOf(WeaponCategory category)
    {
        switch (category)
        {
        case WeaponCategory::Sniper:
            return "SniperBullet";
        case WeaponCategory::Rocket:
            return "Rocket";
        case WeaponCategory::Riffle:
            return "RifleBullet";
        case WeaponCategory::Gun:
            break;
        }
        return "EnemyBullet";
    }

    // Uses the shipped effect settings from the next MakeManager on.
    void UseShippedEffects()
    {
        // ASSERT_NE may only stand in a function that returns void, so the loaded settings are
        // left in the fixture's member instead of being returned.
        settings = content.LoadAsset<SO::FxSettings>("effects/FxSettings.json");
        ASSERT_NE(settings, nullptr);
    }

    // The root objects of the effects playing now, by the effect's name.
    std::vector<Engine::ParticleSystem*> PlayingEffects(const std::string& name)
    {
        std::vector<Engine::ParticleSystem*> playing;
        // Only a system without a parent counts. An effect built of several nested particle
        // systems is thus listed once, and the tests can compare the size of the list with 1.
        for (auto* effect : engine.Scenes().FindObjectsOfType<Engine::ParticleSystem>(false))
            if (effect->IsEmitting() && effect->GetSceneObject().GetName() == name &&
                !effect->GetTransform().GetParent())
                playing.push_back(effect);
        return playing;
    }

    // The data is shared, so it outlives the temporary list it was picked from. Null when the
    // category has no weapon, which callers assert on before use.
    std::shared_ptr<const SO::WeaponData> FirstOfCategory(WeaponCategory category)
    {
        for (const auto& data : Catalogue())
            if (data->category == category)
                return data;
        return nullptr;
    }

    // The shipped player template, made in the scene; null when it does not load.
    Engine::SceneObject* SpawnPlayer()
    {
        auto source = content.LoadTemplate("templates/player/Player.json");
        return source ? Engine::Instantiate(engine, *source, nullptr) : nullptr;
    }
};

TEST_F(WeaponContentTest, EveryCatalogueWeaponShootsItsTargetWithItsDamage)
{
    MakeManager();
    const auto catalogue = Catalogue();
    // The count is pinned so that an empty or shortened catalogue cannot pass by running the loop
    // fewer times. Adding a weapon to the catalogue means changing it.
    ASSERT_EQ(catalogue.size(), 11u);
    for (const auto& data : catalogue)
    {
        SCOPED_TRACE(data->saveKey);
        ASSERT_TRUE(data->weaponPrefab);
        ASSERT_TRUE(data->bulletPrefab);
        // The list still holds the hit of the weapon before, and exactly one entry is expected
        // below.
        damages.clear();
        MakePlayer({});
        config = std::make_unique<Weapons::WeaponConfig>(data);
        shoot->ChangeWeapon(*config);
        Weapons::Weapon* weapon = shoot->currentWeapon.Get();
        ASSERT_NE(weapon, nullptr);
        // A weapon needs both of its variants, in the hand and aiming, each with a point to launch
        // from.
        EXPECT_TRUE(weapon->handVariant && weapon->handLaunchPoint && weapon->aimVariant &&
                    weapon->aimLaunchPoint);
        Entities::Attackable& target = MakeTarget({0.0f, 0.0f, 12.0f});
        Step();

        shoot->Shoot();
        ASSERT_EQ(weapon->InFlightCount(), 1u);
        // Looked up right after the shot and before any step, while the projectile is still in
        // flight.
        Engine::SceneObject& projectile =
            engine.Scenes().FindObjectsOfType<Weapons::Bullet>(true).back()->GetSceneObject();
        EXPECT_EQ(projectile.GetTag(), "Bullet");
        const bool rocket = data->category == WeaponCategory::Rocket;
        EXPECT_EQ(projectile.GetComponent<Weapons::RocketBullet>() != nullptr, rocket);
        // A bullet needs only its flight time, but a rocket deals its damage when its fuse has
        // burnt, so it gets its own delay plus a second. A delay of 2 would mean 3 seconds.
        StepSeconds(rocket ? data->explodeDelay + 1.0f : 1.0f);
        // One entry also for a rocket: its arrival and its blast together may hurt the target only
        // once.
        ASSERT_EQ(damages.size(), 1u);
        EXPECT_FLOAT_EQ(damages[0], config->damage);

        // The next weapon gets a new player and target, so the old ones are removed first and a
        // step is run before anything is made again.
        DestroyAllObjects();
        (void)target;
        Step();
    }
}

TEST_F(WeaponContentTest, PlayerTemplateWiresItsParts)
{
    Engine::SceneObject* root = SpawnPlayer();
    ASSERT_NE(root, nullptr);
    auto* player = root->GetComponent<Player::PlayerBase>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->Shoot(), nullptr);
    EXPECT_TRUE(player->Shoot()->physicalScope);
    EXPECT_TRUE(player->controlPoint);
    ASSERT_NE(player->character.Get(), nullptr);
    EXPECT_TRUE(player->character->weaponHolder);
    auto* react = root->GetComponent<Player::PlayerReact>();
    ASSERT_NE(react, nullptr);
    // The health test relies on this number too: two zones hit for 10 each make the 20 it expects.
    ASSERT_EQ(react->attackables.size(), 2u);
    for (const auto& zone : react->attackables)
    {
        ASSERT_TRUE(zone);
        EXPECT_EQ(zone->GetSceneObject().GetTag(), "Body");
    }

    Player::DamageZone* zone = player->damageZone.Get();
    ASSERT_NE(zone, nullptr);
    const Engine::Bounds body = zone->bodyArea->GetBounds();
    const Engine::Bounds excluded = zone->ignoreExcludeArea->GetBounds();
    // The points are drawn fifty times because a single one could fall in the right place by luck.
    // A body point must lie inside the body area, an ignore point outside the excluded one.
    for (int i = 0; i < 50; ++i)
    {
        const glm::vec3 onBody = zone->GetBodyPoint();
        EXPECT_TRUE(body.Contains(onBody));
        EXPECT_FALSE(excluded.Contains(zone->GetIgnorePoint()));
    }
}

TEST_F(WeaponContentTest, NoShotFromTheEyeMeetsThePlayersOwnColliders)
{
    // Aimed anywhere in a wide window, the view's ray leaves the player's
    // body without touching it: otherwise a downward shot hits the shooter.
    Engine::SceneObject* root = SpawnPlayer();
    ASSERT_NE(root, nullptr);
    Step();
    // The eye is found by the name of a direct path under the root, so renaming that object in the
    // template ends the test here.
    const Engine::Transform* eye = root->GetTransform().Find("Pivot");
    ASSERT_NE(eye, nullptr);
    std::vector<Engine::RaycastHit> hits;
    // 13 pitches times 7 yaws make 91 rays. The steps are whole numbers, which a float holds
    // exactly, so the end values 60 and 45 are included.
    for (float pitch = -60.0f; pitch <= 60.0f; pitch += 10.0f)
        for (float yaw = -45.0f; yaw <= 45.0f; yaw += 15.0f)
        {
            const glm::vec3 direction = Engine::Math::Euler(pitch, yaw, 0.0f) * glm::vec3(0.0f, 0.0f, 1.0f);
            // All hits along the 5 units are collected, not just the nearest, so a collider of the
            // player behind something else is found as well. Triggers are left out.
            Engine::Physics::RaycastAll(eye->GetPosition(), direction, 5.0f, Engine::LayerMask::All(), hits,
                                        Engine::QueryTriggerInteraction::Ignore);
            for (const Engine::RaycastHit& hit : hits)
                EXPECT_FALSE(hit.collider->GetTransform().IsChildOf(root->GetTransform()))
                    << "pitch " << pitch << " yaw " << yaw << " meets "
                    << hit.collider->GetSceneObject().GetName();
        }
}

TEST_F(WeaponContentTest, HitsOnHeadAndBodyZonesCostThePlayerTheSame)
{
    Engine::SceneObject* root = SpawnPlayer();
    ASSERT_NE(root, nullptr);
    Step();
    auto* react = root->GetComponent<Player::PlayerReact>();
    auto* health = root->GetComponent<Entities::EntityHealth>();
    ASSERT_TRUE(react && health);
    const float start = health->Health();
    for (const auto& zone : react->attackables)
        zone->Attacked(10.0f, zone->GetTransform().GetPosition());
    // Two zones at 10 each must take 20 in total. If the head counted double, 30 would be gone.
    EXPECT_FLOAT_EQ(health->Health(), start - 20.0f);
}
TEST_F(WeaponContentTest, EndOfLevelFreezesThePlayer)
{
    Engine::SceneObject* root = SpawnPlayer();
    ASSERT_NE(root, nullptr);
    Step();
    auto* player = root->GetComponent<Player::PlayerBase>();
    auto* react = root->GetComponent<Player::PlayerReact>();
    auto* rotation = root->GetComponent<Controls::RotateController>();
    // Rotation is switched on and a weapon is given first, so that the checks after DeactivateAll
    // show a change and not a state the player was in from the start.
    rotation->Toggle(true);
    config = std::make_unique<Weapons::WeaponConfig>(MakeData({}));
    player->Shoot()->ChangeWeapon(*config);
    ASSERT_TRUE(player->Shoot()->CanShoot());

    player->DeactivateAll();
    EXPECT_FALSE(player->controlPoint->IsActiveSelf());
    for (const auto& zone : react->attackables)
        EXPECT_FALSE(zone->Collider()->IsEnabled());
    EXPECT_FALSE(player->Shoot()->CanShoot());
    EXPECT_FALSE(rotation->IsRotating());
}
TEST_F(WeaponContentTest, RocketBlastSetsOffEachExplosiveInReachOnce)
{
    MakeManager();
    std::shared_ptr<const SO::WeaponData> launcher;
    for (const auto& data : Catalogue())
        if (data->category == WeaponCategory::Rocket && !launcher)
            launcher = data;
    ASSERT_TRUE(launcher);
    MakePlayer({});
    config = std::make_unique<Weapons::WeaponConfig>(launcher);
    shoot->ChangeWeapon(*config);
    MakeTarget({0.0f, 0.0f, 12.0f});

    // Makes a solid half-unit box with a counter on it. The returned reference is to a component
    // that belongs to the scene object, so it is valid only while that object lives.
    auto explosive = [this](const char* name, glm::vec3 position) -> CountingExplosive&
    {
        Engine::SceneObject& object = CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Engine::BoxCollider>()->size = glm::vec3(0.5f);
        return *object.AddComponent<CountingExplosive>();
    };
    // The box covers x from 1.25 to 1.75, which keeps it off the line of the shot at x = 0 but
    // close to the target. The other one stands 15 units to the side, out of reach.
    CountingExplosive& nearby = explosive("Near", {1.5f, 0.0f, 10.5f});
    CountingExplosive& far = explosive("Far", {15.0f, 0.0f, 10.5f});
    Step();

    shoot->Shoot();
    // Stops half a second before the fuse ends. The 2 seconds that follow reach 1.5 seconds past
    // it, enough for a second blast to show up if there were one.
    StepSeconds(launcher->explodeDelay - 0.5f);
    EXPECT_TRUE(nearby.origins.empty()) << "the blast went off before the fuse burnt";
    StepSeconds(2.0f);
    EXPECT_EQ(nearby.origins.size(), 1u);
    EXPECT_TRUE(far.origins.empty());
    EXPECT_EQ(damages.size(), 1u);
}
TEST_F(WeaponContentTest, EachShotPassesThroughAZoneOnItsLineOnceAlsoWhenItsProjectileIsReused)
{
    std::shared_ptr<const SO::WeaponData> sniper = Catalogue().front();
    ASSERT_EQ(sniper->category, WeaponCategory::Sniper);
    MakePlayer({});
    config = std::make_unique<Weapons::WeaponConfig>(sniper);
    shoot->ChangeWeapon(*config);
    MakeTarget({0.0f, 0.0f, 12.0f});
    Engine::SceneObject& zone = CreateObject("Zone");
    // With a size of 2 the zone spans x from -0.5 to 1.5 and z from 7 to 9, so a shot along x = 0
    // crosses it on the way to the target at 12.
    zone.GetTransform().SetPosition({0.5f, 0.0f, 8.0f});
    auto* volume = zone.AddComponent<Engine::BoxCollider>();
    volume->size = glm::vec3(2.0f);
    // As a trigger the zone reports the shot without being a solid obstacle.
    volume->isTrigger = true;
    auto* counter = zone.AddComponent<ShotCounter>();
    Step();

    for (int shot = 1; shot <= 3; ++shot)
    {
        shoot->Shoot();
        // Gives the shot time to land, so that its projectile is free again before the next one is
        // fired.
        StepSeconds(1.0f);
        // Must grow by one with each shot. A reused projectile whose entry went unnoticed would
        // leave the count at 1.
        EXPECT_EQ(counter->enters, shot);
    }
    // Three shots and still one bullet: the same projectile served them all, so the loop did test
    // reuse.
    EXPECT_EQ(BulletCount(), 1u);
}
// A sniper shot into shipped scenery shows the scenery's own impact where the
// shot landed: stone off a wall, wood off a crate, sparks off a container or
// a car.
TEST_F(WeaponContentTest, ShotsIntoSceneryShowTheirImpactWhereTheyLand)
{
    // The face lies nearer than the position by the distance from the object's origin to its
    // front: the crate at 10 is met at 9.4. Changing a scenery template's size or collider means
    // changing its number here.
    struct Case
    {
        const char* scenery;
        glm::vec3 position;
        const char* effect;
        float faceZ; // where the shot along +z meets it
    };
    // Must come before MakeManager, which is what picks the settings up.
    UseShippedEffects();
    MakeManager();
    const auto sniper = FirstOfCategory(WeaponCategory::Sniper);
    ASSERT_TRUE(sniper);
    for (const Case& c :
         {Case{"templates/scenery/City/BuildingTall.json", {0, -5, 20}, "StoneShoot", 15.0f},
          Case{"templates/scenery/City/Crate.json", {0, -0.6f, 10}, "WoodShoot", 9.4f},
          Case{"templates/scenery/Harbour/ContainerRed.json", {0, -1.3f, 12}, "MetalShoot", 10.8f},
          Case{"templates/scenery/Desert/Wall.json", {0, -1, 8}, "StoneShoot", 7.7f},
          Case{"templates/cars/Pickup.json", {0, -0.6f, 12}, "MetalShoot", 9.5f}})
    {
        SCOPED_TRACE(c.scenery);
        auto source = content.LoadTemplate(c.scenery);
        ASSERT_NE(source, nullptr);
        Engine::SceneObject* scenery = Engine::Instantiate(engine, *source, nullptr);
        scenery->GetTransform().SetPosition(c.position);
        MakePlayer({});
        config = std::make_unique<Weapons::WeaponConfig>(sniper);
        shoot->ChangeWeapon(*config);
        Step(2);

        shoot->Shoot();
        std::vector<Engine::ParticleSystem*> impacts;
        // Looks after each step and stops at the first impact, because only emitting systems are
        // listed and a short burst could be over by the end of a fixed wait. After 60 steps
        // without one the check below fails.
        for (int frame = 0; frame < 60 && impacts.empty(); ++frame)
        {
            Step();
            impacts = PlayingEffects(c.effect);
        }
        ASSERT_EQ(impacts.size(), 1u) << "no " << c.effect << " where the shot landed";
        const glm::vec3 at = impacts[0]->GetTransform().GetPosition();
        EXPECT_NEAR(at.x, 0.0f, 0.05f);
        EXPECT_NEAR(at.y, 0.0f, 0.05f);
        EXPECT_NEAR(at.z, c.faceZ, 0.05f) << "on the face the shot met";
        // Toward the shooter, or the chips fly into the wall and stay hidden.
        EXPECT_LT(impacts[0]->GetTransform().Forward().z, 0.0f);

        // Clears the impact along with the scenery. Stone and metal each occur twice in the list,
        // and a leftover effect would be counted for the later case. The manager is then made anew
        // for the next round.
        DestroyAllObjects();
        Step();
        MakeManager();
    }
}

// A rocket draws one explosion: its own, not a second one for its arrival.
TEST_F(WeaponContentTest, ARocketDrawsItsExplosionOnce)
{
    UseShippedEffects();
    MakeManager();
    const auto launcher = FirstOfCategory(WeaponCategory::Rocket);
    ASSERT_TRUE(launcher);
    MakePlayer({});
    config = std::make_unique<Weapons::WeaponConfig>(launcher);
    shoot->ChangeWeapon(*config);
    MakeTarget({0.0f, 0.0f, 12.0f});
    Step();

    shoot->Shoot();
    // A set of pointers, as the same explosion is seen on many frames and must count once. A
    // second system playing at any time would raise the size to 2.
    std::set<Engine::ParticleSystem*> explosions;
    // Watches the whole flight and fuse and 1.5 seconds more, so an explosion drawn on arrival is
    // caught as well as the one at the end of the fuse.
    for (float t = 0.0f; t < launcher->explodeDelay + 1.5f; t += 1.0f / 60.0f)
    {
        Step();
        for (Engine::ParticleSystem* effect : PlayingEffects("RocketExplosion"))
            explosions.insert(effect);
    }
    EXPECT_EQ(explosions.size(), 1u);
    EXPECT_EQ(damages.size(), 1u);
}
} // namespace
