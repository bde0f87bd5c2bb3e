/*
 * Builds the shooting range that the weapon tests share, on top of the effects fixture. A test
 * describes a weapon in a WeaponSetup, MakePlayer turns it into data, templates and a config and
 * gives it to a player, and MakeTarget puts up something to hit. Results flow back through event
 * handlers into shots and damages, which the test then reads. The scope controller keeps static
 * state between tests, so construction and destruction both clear it.
 */
#pragma once

#include "engine/camera/Camera.h"
#include "engine/content/ContentDatabase.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/combat/Attackable.h"
#include "game/combat/Bullet.h"
#include "game/combat/PlayerShoot.h"
#include "game/combat/ScopeController.h"
#include "game/combat/Weapon.h"
#include "game/weapons/WeaponConfig.h"
#include "sdk/Haptics.h"
#include "tests/game/combat/EffectsFixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A shooting range: a main camera at the origin looking along +z, a player
// holding a small weapon built from test templates, and helpers to put
// target boxes in front of it and to drive the scope's signals. The
// projectile is kept plain (a model child only) so that counts are exact.
class ShooterFixture : public EffectsFixture
{
protected:
    // The defaults describe a teleporting sniper with four rounds. A test names only the fields it
    // cares about, and an empty setup takes them all.
    struct WeaponSetup
    {
        WeaponCategory category = WeaponCategory::Sniper;
        bool teleport = true;
        float teleportDelay = 0.05f;
        float shootForce = 200.0f;
        float shootDistance = 1.0f;
        float damage = 50.0f;
        int ammo = 4;
        FxEnum shootFX = FxEnum::None;
        std::string bulletType = "Bullet";
        float explodeDelay = 3.0f;
    };

    ShooterFixture()
    {
        Controls::ScopeController::ResetEvents();
        Controls::ScopeController::ResetInstance();
        Engine::Physics::ResetSettings();
        Sdk::Haptics::ResetForTests();
        Engine::SceneObject& eye = CreateObject("Main Camera");
        eye.SetTag(Engine::Camera::MainCameraTag);
        camera = eye.AddComponent<Engine::Camera>();
        // A fixed size gives the view a 4:3 shape whatever window or screen the tests run on.
        camera->SetTargetSize(400, 300);
    }

    ~ShooterFixture() override
    {
        // The objects must go here and not in the base destructor: by then this class's members
        // are gone, and the subscribed handlers write to shots and damages. The static events are
        // reset afterwards, when no component of the range is left to use them.
        DestroyAllObjects();
        Controls::ScopeController::ResetEvents();
        Controls::ScopeController::ResetInstance();
    }

    std::shared_ptr<SO::WeaponData> MakeData(const WeaponSetup& setup)
    {
        auto data = std::make_shared<SO::WeaponData>();
        data->category = setup.category;
        data->teleportBullet = setup.teleport;
        data->teleportDelay = setup.teleportDelay;
        data->shootForce = setup.shootForce;
        data->damage = setup.damage;
        // The same number goes into the base value and the low end of the upgrade range, so a
        // weapon without upgrades has it whichever of the two is read. The ammo below is set in
        // the same way.
        data->damageUpgrade.min = setup.damage;
        data->ammoCount = setup.ammo;
        data->ammoUpgrade.min = static_cast<float>(setup.ammo);
        data->shootFX = setup.shootFX;
        data->explodeDelay = setup.explodeDelay;
        data->shootMaxDistance = 50.0f;
        data->weaponPrefab = content.ParseTemplate(R"({"name": "Gun",
            "components": [{"type": "Weapon", "fields": {
                "handVariant": {"ref": "Hand"}, "handLaunchPoint": {"ref": "Hand/Muzzle"},
                "aimVariant": {"ref": "Aim"}, "aimLaunchPoint": {"ref": "Aim/Muzzle"}}}],
            "children": [
                {"name": "Hand", "children": [{"name": "Muzzle", "transform": {"position": [0, 0, 0.5]}}]},
                {"name": "Aim", "children": [{"name": "Muzzle", "transform": {"position": [0, 0, 0.5]}}]}]})",
                                                   "templates/test/Gun.json");
        // The Blast child is part of the template for each type, but only a RocketBullet has
        // fields to refer to it. For other types this stays empty and adds nothing to the JSON.
        std::string rocketFields;
        if (setup.bulletType == "RocketBullet")
            rocketFields = R"(, "explodeCollider": {"ref": "Blast", "component": "SphereCollider"},
                              "explodeNotifier": {"ref": "Blast", "component": "CollisionNotifier"})";
        // The template is put together as text: a bulletType of "Bullet" and a distance of 1 give
        // "shootDistance": 1.000000. The type is also part of the path, so two kinds of projectile
        // never share one template path.
        data->bulletPrefab =
            content.ParseTemplate(R"({"name": "Shot", "components": [{"type": ")" + setup.bulletType +
                                      R"(", "fields": {
                "shootDistance": )" + std::to_string(setup.shootDistance) +
                                      R"(, "model": {"ref": "Model"})" + rocketFields + R"(}}],
            "children": [{"name": "Model"},
                {"name": "Blast", "components": [
                    {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 2}},
                    {"type": "CollisionNotifier"}]}]})",
                                  "templates/test/Shot" + setup.bulletType + ".json");
        return data;
    }

    // A player holding the weapon, started (it has had its first frame).
    Player::PlayerShoot& MakePlayer(const WeaponSetup& setup)
    {
        // Kept in a member so that the config outlives this call while the player uses the weapon.
        config = std::make_unique<Weapons::WeaponConfig>(MakeData(setup));
        Engine::SceneObject& body = CreateObject("Player");
        shoot = body.AddComponent<Player::PlayerShoot>();
        Step();
        shoot->ChangeWeapon(*config);
        // Unscaled time is stored with the shot, so the gaps between shots can be compared even
        // when a test slows the game down.
        shoot->OnShoot.Subscribe([this](int left) { shots.push_back({engine.time.unscaledTime, left}); });
        return *shoot;
    }

    Entities::Attackable& MakeTarget(glm::vec3 position, std::string tag = "Attackable")
    {
        Engine::SceneObject& box = CreateObject("Target");
        box.SetTag(std::move(tag));
        box.GetTransform().SetPosition(position);
        // Two units wide, so the box reaches one unit each way from its position: a target at z =
        // 12 is hit at z = 11.
        box.AddComponent<Engine::BoxCollider>()->size = glm::vec3(2.0f);
        auto* target = box.AddComponent<Entities::Attackable>();
        // Targets share one list, so its size is the number of hits on all of them together.
        target->OnAttacked.Subscribe([this](float damage, glm::vec3) { damages.push_back(damage); });
        return *target;
    }

    // Needs a player that already holds a weapon, so call it after MakePlayer.
    Weapons::Weapon& CurrentWeapon() { return *shoot->currentWeapon; }

    // Inactive objects are included, so projectiles waiting in a pool count as well as those in
    // flight.
    std::size_t BulletCount() { return engine.Scenes().FindObjectsOfType<Weapons::Bullet>(true).size(); }

    struct Shot
    {
        float time;
        int ammoLeft;
    };

    Engine::Camera* camera = nullptr;
    std::unique_ptr<Weapons::WeaponConfig> config;
    Player::PlayerShoot* shoot = nullptr;
    std::vector<Shot> shots;
    std::vector<float> damages;
};
