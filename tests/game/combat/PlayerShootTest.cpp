/*
 * Checks when a player's weapon fires, what a shot does on arrival, and when the magazine refills.
 * The tests equip a weapon through the fixture, drive the scope through its static events or its
 * button methods, and let time pass by stepping frames. Shots and damage gather in the fixture's
 * `shots` and `damages` lists, which tests running several cases in one world must clear between
 * cases. The last test leaves the fixture's weapon aside and equips from a catalogue, a level and
 * a menu choice.
 */
#include "engine/storage/Storage.h"
#include "game/combat/RocketBullet.h"
#include "game/progression/LevelSetup.h"
#include "game/weapons/WeaponsController.h"
#include "game/weapons/WeaponsData.h"
#include "tests/game/combat/ShooterFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// Adds a scope to the shooter fixture, because rifles fire while the scope is focused and one-shot
// weapons when the focus is released.
class PlayerShootTest : public ShooterFixture
{
protected:
    // A scope controller as the level has it; with no camera controller its
    // zoom takes no time, so the focus follows the press after the check margin.
    Controls::ScopeController& MakeScope()
    {
        auto& scope = CreateWith<Controls::ScopeController>("Scope");
        // Gives the new controller its first frame before a test raises scope events.
        Step();
        return scope;
    }

    // Presses the scope and waits just past the focus check margin, so that the focus is on when
    // this returns. A rifle has then already fired its first shot.
    void PressAndFocus()
    {
        Controls::ScopeController::SwitchScope.Raise(true);
        StepSeconds(Controls::ScopeController::FocusCheckMargin + 0.02f);
    }
};

TEST_F(PlayerShootTest, RifleFiresEveryFireRateWhileFocusedAndCancelsTheScopeWhenDry)
{
    WeaponSetup setup;
    setup.category = WeaponCategory::Riffle;
    setup.ammo = 3;
    MakePlayer(setup);
    Controls::ScopeController& scope = MakeScope();
    const float fireRate = config->FireRate();
    // The wait below runs 0.05 s past two intervals. The interval has to be longer than that
    // margin, or the wait would reach the moment when the dry magazine is noticed.
    ASSERT_GT(fireRate, 0.05f);

    PressAndFocus();
    ASSERT_EQ(shots.size(), 1u);
    // The first shot came with the focus, so two more intervals bring the total to three and empty
    // the magazine.
    StepSeconds(fireRate * 2.0f + 0.05f);
    ASSERT_EQ(shots.size(), 3u);
    for (std::size_t i = 1; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i].time - shots[i - 1].time, fireRate, FrameTime * 1.5f) << "shot " << i;
    EXPECT_EQ(shots.back().ammoLeft, 0);
    EXPECT_TRUE(scope.ScopeOn());

    // Dry: the routine notices one fire interval after the last shot, waits
    // 0.2 s more and cancels the scope without a further shot.
    const float cancelAt = shots.back().time + fireRate + Player::PlayerShoot::AutoFireCancelDelay;
    // Brackets the cancel: the loop stops about two frames before it is due, when the scope must
    // still be on, and the four frames after it carry the clock past that moment.
    while (engine.time.unscaledTime < cancelAt - 2.0f * FrameTime)
        Step();
    EXPECT_FALSE(scope.ForceScopeOff());
    StepSeconds(4.0f * FrameTime);
    EXPECT_TRUE(scope.ForceScopeOff()) << "the scope was not cancelled";
    EXPECT_EQ(shots.size(), 3u);
    EXPECT_FALSE(shoot->IsAutoFiring());
}

TEST_F(PlayerShootTest, ReleasingTheRifleStopsAutomaticFire)
{
    WeaponSetup setup;
    setup.category = WeaponCategory::Riffle;
    setup.ammo = 30;
    MakePlayer(setup);
    MakeScope();
    PressAndFocus();
    // One and a half intervals put the release between two shots, so no shot is due in the very
    // frame of the release.
    StepSeconds(config->FireRate() * 1.5f);
    const std::size_t fired = shots.size();
    Controls::ScopeController::SwitchScopeFocus.Raise(false);
    // Three more intervals would bring further shots if the routine were still running; the
    // magazine of 30 is far from empty.
    StepSeconds(config->FireRate() * 3.0f);
    EXPECT_EQ(shots.size(), fired);
    EXPECT_FALSE(shoot->IsAutoFiring());
}

TEST_F(PlayerShootTest, OneShotWeaponFiresOnFocusReleaseButNotOnCancel)
{
    struct Case
    {
        const char* name;
        WeaponCategory category;
        bool cancel;
        std::size_t shots;
    };
    const Case cases[] = {
        {"sniper release", WeaponCategory::Sniper, false, 1},
        {"rocket release", WeaponCategory::Rocket, false, 1},
        {"sniper cancel", WeaponCategory::Sniper, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty world, with no scope listeners and no shots left over
        // from the case before; otherwise the expected counts of 0 and 1 would add up across
        // cases.
        DestroyAllObjects();
        Controls::ScopeController::ResetEvents();
        shots.clear();
        WeaponSetup setup;
        setup.category = c.category;
        MakePlayer(setup);
        Controls::ScopeController& scope = MakeScope();
        PressAndFocus();
        // Both ways end the focus, but only the button release may fire.
        if (c.cancel)
            scope.CancelScope();
        else
            scope.ScopeButtonUp();
        Step();
        EXPECT_EQ(shots.size(), c.shots);
    }
}

TEST_F(PlayerShootTest, EmptyMagazineReleaseFiresNothingAndReloads)
{
    WeaponSetup setup;
    setup.ammo = 1;
    MakePlayer(setup);
    Controls::ScopeController& scope = MakeScope();
    // Spends the only cartridge without the scope. This is the one shot that the count below still
    // expects after the release.
    shoot->Shoot();
    ASSERT_EQ(shoot->Ammo(), 0);
    std::vector<float> reloads;
    // Subscribed before the scope is pressed, so a reload that starts at any point of the press
    // and release is counted.
    shoot->OnReload.Subscribe([&](float duration) { reloads.push_back(duration); });

    PressAndFocus();
    scope.ScopeButtonUp();
    Step();
    EXPECT_EQ(shots.size(), 1u);
    EXPECT_EQ(shoot->Ammo(), 0) << "the magazine went below empty";
    // The scope closes `switchOffDelay` after the button goes up, so the wait has to outlast that
    // delay before a reload can be expected.
    StepSeconds(scope.switchOffDelay + 0.1f);
    EXPECT_EQ(reloads.size(), 1u) << "the reload starts when the scope closes";
}

TEST_F(PlayerShootTest, ReloadRunsOnTheRealClockWhileGameTimeIsSlowed)
{
    WeaponSetup setup;
    setup.ammo = 1;
    MakePlayer(setup);
    MakeScope();
    std::vector<float> reloads;
    shoot->OnReload.Subscribe([&](float duration) { reloads.push_back(duration); });

    shoot->Shoot();
    ASSERT_EQ(shoot->Ammo(), 0);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].ammoLeft, 0);
    EXPECT_FALSE(shoot->CanShoot());
    // At a tenth of normal speed, a reload timed by the game clock would last ten times as long: 2
    // s would become 20 s.
    engine.time.timeScale = 0.1f;
    // Closing the scope starts the reload within the event itself, which is why the count is
    // checked without a step in between.
    Controls::ScopeController::SwitchScope.Raise(false);
    ASSERT_EQ(reloads.size(), 1u);
    const float duration = config->ReloadDuration();
    EXPECT_FLOAT_EQ(reloads[0], duration);

    // The two waits end 0.1 s before and 0.05 s after the reload is due, so finishing too early
    // and finishing too late both fail.
    StepSeconds(duration - 0.1f);
    EXPECT_EQ(shoot->Ammo(), 0) << "the reload finished early";
    StepSeconds(0.15f);
    EXPECT_EQ(shoot->Ammo(), 1) << "the reload followed the slowed game clock";
    EXPECT_TRUE(shoot->CanShoot());
}

// The listener has to be in place before the player is made, because equipping the weapon is what
// raises the event.
TEST_F(PlayerShootTest, EquippingSetsTheZoomTimeFromTheWeaponsAimSpeed)
{
    MakeScope();
    std::vector<float> durations;
    Controls::ScopeController::OnUpgradeSwitchDuration.Subscribe([&](float seconds)
                                                                 { durations.push_back(seconds); });
    MakePlayer({});
    ASSERT_EQ(durations.size(), 1u);
    EXPECT_FLOAT_EQ(durations[0], config->AimSpeed());
    EXPECT_GT(durations[0], 0.0f);
}

TEST_F(PlayerShootTest, TheProjectileFliesOnThePlayersLayer)
{
    MakePlayer({});
    constexpr int PlayerLayer = 9;
    // Set after the weapon was equipped, so the projectile has to take the layer the player has at
    // the time of the shot.
    shoot->GetSceneObject().SetLayer(PlayerLayer);
    shoot->Shoot();
    const auto bullets = engine.Scenes().FindObjectsOfType<Weapons::Bullet>(true);
    ASSERT_EQ(bullets.size(), 1u);
    Engine::SceneObject& bullet = bullets[0]->GetSceneObject();
    EXPECT_EQ(bullet.GetLayer(), PlayerLayer);
    // Without this check, a projectile with no children would pass the loop below without testing
    // anything.
    ASSERT_FALSE(bullet.GetTransform().GetChildren().empty());
    for (const Engine::Transform* part : bullet.GetTransform().GetChildren())
        EXPECT_EQ(part->GetSceneObject().GetLayer(), PlayerLayer) << part->GetSceneObject().GetName();
}

TEST_F(PlayerShootTest, MissSpendsACartridgeAndShowsNoImpact)
{
    MakeManager();
    WeaponSetup setup;
    setup.shootFX = FxEnum::StoneShoot;
    MakePlayer(setup);
    // Counted after the manager has filled its pools, so an unchanged count later means that the
    // miss created no instance either.
    const std::size_t effectsBefore = EffectCount();
    std::vector<bool> arrivals;
    CurrentWeapon().OnTargetShoot.Subscribe([&](glm::vec3, bool hit) { arrivals.push_back(hit); });

    shoot->Shoot();
    // With no target in the world, the shot still has to report its arrival in this time, with
    // `hit` false.
    StepSeconds(0.2f);
    EXPECT_EQ(shoot->Ammo(), setup.ammo - 1);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_FALSE(arrivals[0]);
    auto playing = engine.Scenes().FindObjectsOfType<Engine::ParticleSystem>(false);
    std::size_t active = 0;
    for (auto* effect : playing)
        active += effect->IsPlaying() ? 1 : 0;
    EXPECT_EQ(active, 0u);
    EXPECT_EQ(EffectCount(), effectsBefore);
    EXPECT_TRUE(damages.empty());
}

// The effect depends on hitting a collider and the damage on the collider's tag, so an untagged
// target shows one effect and takes no damage.
TEST_F(PlayerShootTest, HitShowsTheImpactEffect)
{
    MakeManager();
    WeaponSetup setup;
    setup.shootFX = FxEnum::StoneShoot;
    MakePlayer(setup);
    MakeTarget({0.0f, 0.0f, 10.0f}, "Untagged");
    shoot->Shoot();
    StepSeconds(0.2f);
    std::size_t active = 0;
    for (auto* effect : engine.Scenes().FindObjectsOfType<Engine::ParticleSystem>(false))
        active += effect->IsPlaying() ? 1 : 0;
    EXPECT_EQ(active, 1u);
    EXPECT_TRUE(damages.empty()) << "an untagged collider is not a receiver";
}

TEST_F(PlayerShootTest, ShotAtATargetAttacksItsReceiverWithTheWeaponDamage)
{
    struct Case
    {
        const char* name;
        bool teleport;
        const char* tag;
        std::size_t hits;
    };
    const Case cases[] = {
        {"teleported, Attackable", true, "Attackable", 1},
        {"flying, Attackable", false, "Attackable", 1},
        {"flying, Body", false, "Body", 1},
        {"teleported, other tag", true, "Untagged", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DestroyAllObjects();
        damages.clear();
        WeaponSetup setup;
        setup.teleport = c.teleport;
        setup.shootForce = 60.0f; // a unit a frame, so a flying shot meets its point
        setup.damage = 42.0f;
        MakePlayer(setup);
        MakeTarget({0.0f, 0.0f, 10.0f}, c.tag);
        Step();
        shoot->Shoot();
        // At a unit a frame the target ten units away is reached in about ten frames. The rest of
        // the half second would show a second attack by the same shot, which the exact count rules
        // out.
        StepSeconds(0.5f);
        ASSERT_EQ(damages.size(), c.hits);
        for (float damage : damages)
            EXPECT_FLOAT_EQ(damage, config->damage);
    }
}

TEST_F(PlayerShootTest, EndedLevelFiresNothingMore)
{
    WeaponSetup setup;
    setup.category = WeaponCategory::Riffle;
    setup.ammo = 30;
    MakePlayer(setup);
    Controls::ScopeController& scope = MakeScope();
    // Stopped before the press, so not even the shot that comes with the focus may be fired.
    shoot->StopShoot(true);
    PressAndFocus();
    // A focused rifle with 30 cartridges would fire repeatedly in this time, so the empty list is
    // due to the stop.
    StepSeconds(1.0f);
    EXPECT_TRUE(shots.empty());
    EXPECT_FALSE(shoot->IsAutoFiring());
    (void)scope;
}
// The level asks for a sniper. Choosing a rocket must leave the first sniper in hand, while
// choosing index 1 among the snipers must swap it for the second.
TEST_F(PlayerShootTest, MenuSelectionReequipsOnlyTheLevelsCategory)
{
    Engine::Storage::OpenInMemory();
    Controls::WeaponsController::ResetInstance();
    Controls::LevelSetup::ResetInstance();
    auto catalogue = std::make_shared<SO::WeaponsData>();
    WeaponSetup sniper;
    auto first = MakeData(sniper);
    // Each entry gets its own save key, so that choices and progress are not stored under a shared
    // one.
    first->saveKey = "S1";
    auto second = MakeData(sniper);
    second->saveKey = "S2";
    second->type = WeaponType::Sniper_2;
    WeaponSetup rocket;
    rocket.category = WeaponCategory::Rocket;
    auto launcher = MakeData(rocket);
    launcher->saveKey = "R1";
    launcher->type = WeaponType::Rocket_1;
    catalogue->snipers = {first, second};
    catalogue->rockets = {launcher};

    Engine::SceneObject& holder = CreateObject("Weapons");
    // Kept inactive until the catalogue is assigned, so the controller does not start without its
    // data.
    holder.SetActive(false);
    auto* weapons = holder.AddComponent<Controls::WeaponsController>();
    weapons->data = catalogue;
    holder.SetActive(true);
    CreateWith<Controls::LevelSetup>("Level").playerWeapon = WeaponCategory::Sniper;
    auto& player = CreateWith<Player::PlayerShoot>("Player");
    Step();
    player.ChangeToLevelWeapon();
    ASSERT_TRUE(player.currentWeapon);
    // Compares addresses, not contents: both snipers are built from the same setup, so only
    // identity tells them apart.
    EXPECT_EQ(player.currentWeapon->Data(), first.get());

    weapons->SelectItem(WeaponCategory::Rocket, 0);
    Step();
    EXPECT_EQ(player.currentWeapon->Data(), first.get()) << "another category's choice changed the weapon";
    weapons->SelectItem(WeaponCategory::Sniper, 1);
    Step();
    ASSERT_TRUE(player.currentWeapon);
    EXPECT_EQ(player.currentWeapon->Data(), second.get());

    // The objects go first, while the in-memory storage is still open, and the storage is reset
    // after them.
    DestroyAllObjects();
    Engine::Storage::Reset();
}
} // namespace
