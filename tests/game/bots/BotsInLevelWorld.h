/*
 * Copies the shipped content to a temporary folder, plays one small level in the game's main scene
 * and hands tests the running bots, player and game controller. The constructor writes the files,
 * sets up storage, types and scenes, then looks the bots up by name and starts the game. A test
 * asks Ready() first, because a failed lookup leaves pointers null. After that it advances frames
 * with the stepping helpers, shoots with FireAt and reads the outcome from zones, labels and
 * barrel models.
 */
#pragma once

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/bots/BotBase.h"
#include "game/bots/BotsHolder.h"
#include "game/bots/EnemyBase.h"
#include "game/bots/EnemyShoot.h"
#include "game/bots/ExplosiveAoe.h"
#include "game/bots/RagdollController.h"
#include "game/combat/AttackableBodyPart.h"
#include "game/combat/Bullet.h"
#include "game/combat/IHealth.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/PlayerShoot.h"
#include "game/combat/Weapon.h"
#include "game/common/SceneObjectHelper.h"
#include "game/progression/GameControl.h"
#include "game/ui/UISpawner.h"
#include "game/ui/framework/UiEventSystem.h"
#include "game/ui/framework/UiScreenManager.h"
#include "game/ui/framework/ViewsSorter.h"
#include "game/ui/screens/DamageMarkerUI.h"
#include "game/weapons/WeaponData.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/support/UiReset.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Two armed enemies, a citizen and two barrels in the street of the first
// location, in front of the player's marker. Enemy_2 never aims at the
// player's body; the barrels stand in a row 2 m apart, the second 2 m from
// Enemy_2, the first out of its inner blast.
inline constexpr const char* BotsTestLevel = R"({
  "name": "Level_Bots",
  "components": [{"type": "LevelSetup", "fields": {"levelMissions": [{"botType": "Enemy"}],
    "playerWeapon": "Sniper", "playerMarker": "PlayerMarker", "weaponsData": "weapons/WeaponsData.json",
    "levelReward": 60, "headShotBonus": 10}}],
  "children": [
    {"name": "Ground", "transform": {"position": [0, 0, 10]}, "components": [
      {"type": "MeshRenderer", "fields": {"mesh": "Box", "size": [60, 0.1, 60], "center": [0, 0.05, 0]}},
      {"type": "BoxCollider", "fields": {"center": [0, 0.05, 0], "size": [60, 0.1, 60]}}]},
    {"name": "PlayerMarker", "transform": {"position": [0, 1.6, -8]}},
    {"name": "Bots", "components": [{"type": "BotsHolder"}], "children": [
      {"template": "templates/bots/Enemy.json", "name": "Enemy_1",
       "transform": {"position": [-3, 0.1, 14], "rotation": [0, 180, 0]}},
      {"template": "templates/bots/Enemy.json", "name": "Enemy_2",
       "transform": {"position": [3.5, 0.1, 22], "rotation": [0, 180, 0]},
       "overrides": {"": {"EnemyShoot": {"aimChance": 0}}}},
      {"template": "templates/bots/Citizen.json", "name": "Citizen",
       "transform": {"position": [-1.5, 0.1, 28], "rotation": [0, 180, 0]}}]},
    {"template": "templates/props/ExplosiveBarrel.json", "name": "Barrel",
     "transform": {"position": [-0.5, 0.1, 22]}},
    {"template": "templates/props/ExplosiveBarrel.json", "name": "Barrel_2",
     "transform": {"position": [1.5, 0.1, 22]}}
  ]})";

// The shipped main scene playing the level above: the shipped content is
// copied to a temporary folder whose level list holds only that level.
class BotsInLevelWorld : public ::testing::Test
{
protected:
    BotsInLevelWorld()
    {
        Testing::ResetUi();
        // Without `recursive` just the files at the top of the content folder would be copied.
        // Working on a copy keeps the writes below away from the shipped files.
        std::filesystem::copy(LONGSHOT_CONTENT_DIR, dir.Path(), std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(dir.Path() / "levels" / "test");
        std::ofstream(dir.Path() / "levels" / "test" / "Level_Bots.json") << BotsTestLevel;
        // Opening truncates, so the shipped level list is replaced. Both streams are temporaries
        // and close at the end of their statement, before the scene reads the files.
        std::ofstream(dir.Path() / "levels" / "LevelsData.json")
            << R"({"type": "LevelsData", "fields": {"levels": ["levels/test/Level_Bots.json"]}})";

        Engine::Storage::OpenInMemory();
        Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
        RegisterGameTypes(Engine::TypeRegistry::Global());
        engine.Scenes().SetSource(std::make_unique<Engine::ContentSceneSource>(
            std::make_shared<Engine::ContentDatabase>(dir.Path().string())));
        // A fatal assertion cannot be used in a constructor, so a failed load carries on to the
        // null checks below.
        EXPECT_TRUE(engine.Scenes().LoadScene("Main"));
        Step();

        holder = Bots::BotsHolder::Instance.Get();
        game = Controls::GameControl::Instance.Get();
        // Leaves the remaining pointers null, which Ready() reports; the lines below use holder
        // and game unchecked.
        if (!holder || !game || !game->player)
            return;
        player = game->player.Get();
        enemy1 = Bot<Bots::EnemyBase>("Enemy_1");
        enemy2 = Bot<Bots::EnemyBase>("Enemy_2");
        citizen = Bot<Bots::BotBase>("Citizen");
        game->StartGame();
        Step();
    }

    // Takes the scene down while storage is still open, since the engine member itself is
    // destroyed only after this body has run.
    ~BotsInLevelWorld() override
    {
        engine.Scenes().DestroyAll();
        Engine::Storage::Reset();
        Testing::ResetUi();
    }

    bool Ready() const { return holder && game && player && enemy1 && enemy2 && citizen; }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            engine.Step(1.0f / 60.0f);
    }
    // Rounds to the nearest frame: 0.33 s is 19.8 frames, plus 0.5 is 20.3, cut to 20. Under 1/120
    // s no frame runs.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Needs a non-null holder. The first bot of that name decides: if it is not a Kind the result
    // is null, and later bots of the same name are not tried.
    template <typename Kind> Kind* Bot(const std::string& name) const
    {
        for (const auto& bot : holder->Bots())
            if (bot && bot->GetSceneObject().GetName() == name)
                return dynamic_cast<Kind*>(bot.Get());
        return nullptr;
    }

    Engine::SceneObject* Named(const std::string& name) { return engine.Scenes().Find(name); }

    static Engine::SceneObject* Part(const Bots::BotBase& bot, std::string_view path)
    {
        Engine::Transform* found = bot.GetTransform().Find(path);
        return found ? &found->GetSceneObject() : nullptr;
    }

    // The player fires one shot of its weapon at `point`, aimed from the main
    // camera as the scope's centre ray would be: the real projectile flies
    // (or teleports) to whatever the ray hits first.
    void FireAt(glm::vec3 point)
    {
        Weapons::Weapon* weapon = player->Shoot()->currentWeapon.Get();
        ASSERT_NE(weapon, nullptr);
        const SO::WeaponData* data = weapon->Data();
        Engine::SceneObject* muzzle = weapon->aimLaunchPoint.Get();
        Weapons::Bullet* bullet = weapon->SpawnBullet(muzzle ? *muzzle : weapon->GetSceneObject());
        ASSERT_NE(bullet, nullptr);
        Helpers::SceneObjectHelper::SetLayerRecursively(bullet->GetSceneObject(),
                                                        player->Shoot()->GetSceneObject().GetLayer());
        const glm::vec3 camera = Engine::Camera::Main(engine)->GetTransform().GetPosition();
        // `point` must not coincide with the camera, as a zero vector has no direction to
        // normalise.
        const glm::vec3 direction = glm::normalize(point - camera);
        // From a metre ahead of the eye: the player's own hit zones reach up
        // to it, and a ray that starts on their surface would stop there.
        const glm::vec3 eye = camera + direction;
        Engine::RaycastHit hit;
        // Kept when the ray hits nothing: with a range of 100 the bullet heads for a point 101
        // from the camera, as the ray starts one unit ahead, and `collider` stays null.
        glm::vec3 target = eye + direction * data->shootMaxDistance;
        Engine::Collider* collider = nullptr;
        if (Engine::Physics::Raycast(
                eye, direction, data->shootMaxDistance,
                Engine::LayerMask(static_cast<std::uint32_t>(player->Shoot()->shootMask)), hit))
        {
            target = hit.point;
            collider = hit.collider;
        }
        bullet->Launch(target, data->teleportBullet, collider);
    }

    // The middle of the bot's hit box for `part`.
    static glm::vec3 PartCentre(const Bots::BotBase& bot, BodyPart part)
    {
        // Zones of the part with another collider shape are passed over. `center` is local to the
        // box, so it is taken to world space in the bot's present pose; ask again after it has
        // moved.
        for (const auto& zone : bot.React()->attackables)
            if (zone && zone->part == part)
                if (const auto* box = dynamic_cast<const Engine::BoxCollider*>(zone->Collider()))
                    return box->GetTransform().TransformPoint(box->center);
        // A fatal assertion needs a void function, so the failure is recorded and the bot's own
        // position returned to let the test finish.
        ADD_FAILURE() << bot.GetName() << " has no box for that part";
        return bot.GetTransform().GetPosition();
    }

    // Texts of the damage labels floating now, and whether each is fatal (red).
    std::vector<std::pair<std::string, bool>> Labels()
    {
        std::vector<std::pair<std::string, bool>> labels;
        // The green channel tells the colours apart: 0 for pure red counts as fatal, 1 for white
        // does not.
        for (const Engine::TextMesh* label : engine.Scenes().FindObjectsOfType<Engine::TextMesh>())
            if (label->IsActiveAndEnabled() && !label->text.empty())
                labels.emplace_back(label->text, label->color.y < 0.5f);
        // Makes comparisons independent of the order in which objects are found. Texts sort as
        // strings, so "100" comes before "84".
        std::sort(labels.begin(), labels.end());
        return labels;
    }

    // Runs frames until the bot's react zone has fired (it switches off).
    bool StepUntilAlerted(const Bots::BotBase& bot)
    {
        // Gives up after 30 frames, half a second. The zone is checked before each step, so a bot
        // already alerted costs no frame.
        for (int i = 0; i < 30 && bot.React()->ZoneCollider()->IsEnabled(); ++i)
            Step();
        return !bot.React()->ZoneCollider()->IsEnabled();
    }

    // Judges by the hidden model. A barrel without a "Model" child counts as not exploded, while
    // one that is inactive as a whole counts as exploded.
    static bool HasExploded(const Engine::SceneObject& barrel)
    {
        const Engine::Transform* model = barrel.GetTransform().Find("Model");
        return model && !model->GetSceneObject().IsActiveInHierarchy();
    }

    // Declared before the engine and so destroyed after it, which keeps the content folder in
    // place for as long as the engine lives.
    StorageTest::TempDirectory dir;
    Engine::LogCapture logs;
    Engine::Engine engine{11};
    // Not owned: these point into the loaded scene and dangle once their objects are destroyed.
    Bots::BotsHolder* holder = nullptr;
    Controls::GameControl* game = nullptr;
    Player::PlayerBase* player = nullptr;
    Bots::EnemyBase* enemy1 = nullptr;
    Bots::EnemyBase* enemy2 = nullptr;
    Bots::BotBase* citizen = nullptr;
};
