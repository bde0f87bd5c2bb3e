#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/path/PathCreator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "game/GameTypes.h"
#include "game/bots/BotBase.h"
#include "game/bots/BotMove.h"
#include "game/bots/BotsHolder.h"
#include "game/bots/CarController.h"
#include "game/bots/EnemyBase.h"
#include "game/bots/EnemyPatrol.h"
#include "game/bots/EnemyShoot.h"
#include "game/bots/EnemySuitcase.h"
#include "game/bots/ExplosiveAoe.h"
#include "game/combat/AttackableBodyPart.h"
#include "game/combat/Character.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/PlayerShoot.h"
#include "game/combat/RotateController.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelSetup.h"
#include "game/progression/LocationsStorage.h"
#include "game/progression/MissionsSystem.h"
#include "game/progression/SaveKeys.h"
#include "tests/support/UiReset.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
// How far a target may stand from the firing position, in metres.
constexpr float NearestTarget = 12.0f;
constexpr float FarthestTarget = 45.0f;
// A carrier has to be in the open this long, at its speed, to be shot.
constexpr float CarrierExposure = 4.0f;
// Route samples, in metres along a path.
constexpr float SampleStep = 0.25f;

struct LevelCase
{
    int index;
    std::string path;
};

void PrintTo(const LevelCase& level, std::ostream* out)
{
    *out << level.path;
}

std::vector<LevelCase> ShippedLevels()
{
    std::ifstream file(std::filesystem::path(LONGSHOT_CONTENT_DIR) / "levels/LevelsData.json");
    const nlohmann::json list = nlohmann::json::parse(file, nullptr, false);
    std::vector<LevelCase> levels;
    if (list.is_discarded())
        return levels;
    int index = 0;
    for (const auto& entry : list["fields"]["levels"])
        levels.push_back({index++, entry.get<std::string>()});
    return levels;
}

// The template's name; a template listed twice gets its place added the second time.
std::string CaseName(const ::testing::TestParamInfo<LevelCase>& info)
{
    std::string name = std::filesystem::path(info.param.path).stem().string();
    for (const LevelCase& earlier : ShippedLevels())
        if (earlier.index < info.param.index && earlier.path == info.param.path)
            return name + "_" + std::to_string(info.param.index);
    return name;
}

// The shipped main scene started on one level template, the way a player
// who has reached it finds it: its location, the player at the marker facing
// the bots, the bots in their skins, nothing alerted yet.
class LevelWorld : public ::testing::Test
{
protected:
    LevelWorld()
    {
        Testing::ResetUi();
        Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
        RegisterGameTypes(Engine::TypeRegistry::Global());
        Engine::Storage::OpenInMemory();
        engine.Scenes().SetSource(std::make_unique<Engine::ContentSceneSource>(content));
    }

    ~LevelWorld() override
    {
        // A failed check usually has its reason in what was logged.
        if (HasFailure())
            for (const auto& line : logs.Lines())
                if (line.level != Engine::LogLevel::Info)
                    std::cerr << "  [log] " << line.text << "\n";
        engine.Scenes().DestroyAll();
        Engine::Storage::Reset();
        Testing::ResetUi();
    }

    // The level is played where a player first meets it: with its number in
    // the list and in the location that part of the list belongs to.
    void Boot(int levelIndex)
    {
        int location = 0;
        if (const auto storage = content->LoadAsset<SO::LocationsStorage>("locations/LocationsStorage.json");
            storage && storage->changeStep > 0 && !storage->locations.empty())
            location = levelIndex / storage->changeStep % static_cast<int>(storage->locations.size());
        Engine::Storage::Saves().Save(StaticData::SaveKeys::LevelDataIndex, levelIndex);
        Engine::Storage::Saves().Save(StaticData::SaveKeys::LevelTextIndex, levelIndex + 1);
        Engine::Storage::Saves().Save(StaticData::SaveKeys::LocationIndex, location);
        ASSERT_TRUE(engine.Scenes().LoadScene("Main"));
        // The first frame places the player and dresses the bots; the second
        // lets every late starter catch up.
        Frames(2);
        Engine::Physics::SyncTransforms();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            engine.Step(1.0f / 60.0f);
    }

    const Controls::LevelSetup& Level() const { return *Controls::LevelSetup::Instance; }
    const Bots::BotsHolder& Registry() const { return *Bots::BotsHolder::Instance; }
    const Player::PlayerBase& PlayerBody() const { return *Controls::GameControl::Instance->player; }

    glm::vec3 Eye() const
    {
        return PlayerBody().GetComponent<Controls::RotateController>()->target->GetTransform().GetPosition();
    }

    // Yaw and pitch of a point as the aiming window measures them: against
    // the way the player's body faces, pitch positive downwards.
    glm::vec2 AimAngles(glm::vec3 point) const
    {
        const glm::quat body = PlayerBody().GetTransform().GetRotation();
        const glm::vec3 local = glm::inverse(body) * (point - Eye());
        const float yaw = glm::degrees(std::atan2(local.x, local.z));
        const float pitch = -glm::degrees(std::atan2(local.y, std::hypot(local.x, local.z)));
        return {yaw, pitch};
    }

    // Empty when the player could aim and fire at `point`, else why not.
    std::string Obstacle(glm::vec3 point, const Bots::BotBase& bot) const
    {
        const glm::vec2 angles = AimAngles(point);
        const glm::vec2 yawWindow = Level().horizontalLimits;
        const glm::vec2 pitchWindow = Level().verticalLimits;
        if (angles.x < yawWindow.x || angles.x > yawWindow.y)
            return "yaw " + std::to_string(angles.x) + " outside the window";
        if (angles.y < pitchWindow.x || angles.y > pitchWindow.y)
            return "pitch " + std::to_string(angles.y) + " outside the window";
        const glm::vec3 eye = Eye();
        const float distance = glm::distance(eye, point);
        if (distance < NearestTarget || distance > FarthestTarget)
            return "at " + std::to_string(distance) + " m";

        std::vector<Engine::RaycastHit> hits;
        const Engine::LayerMask mask(
            static_cast<std::uint32_t>(PlayerBody().GetComponent<Player::PlayerShoot>()->shootMask));
        Engine::Physics::RaycastAll(eye, glm::normalize(point - eye), distance, mask, hits);
        const Engine::Transform& self = bot.GetTransform();
        const Engine::Transform& player = PlayerBody().GetTransform();
        for (const Engine::RaycastHit& hit : hits)
        {
            const Engine::Transform& struck = hit.collider->GetTransform();
            if (struck.IsChildOf(self) || struck.IsChildOf(player))
                continue;
            const Engine::Transform* owner = struck.GetParent();
            return "blocked by " + (owner ? owner->GetSceneObject().GetName() + "/" : std::string()) +
                   struck.GetSceneObject().GetName() + " at " + std::to_string(hit.distance) + " m";
        }
        return {};
    }

    static glm::vec3 HeadPoint(const Bots::BotBase& bot)
    {
        for (const auto* part : bot.GetComponentsInChildren<Entities::AttackableBodyPart>())
            if (part->part == BodyPart::Head)
                if (const auto* box = dynamic_cast<const Engine::BoxCollider*>(part->Collider()))
                    return box->GetTransform().TransformPoint(box->center);
        ADD_FAILURE() << bot.GetName() << " has no head box";
        return bot.GetTransform().GetPosition();
    }

    template <typename Follower> static const Follower* EnabledPath(const Bots::BotBase& bot)
    {
        const auto* follower = bot.GetComponent<Follower>();
        if (!follower || !follower->isEnabled || !follower->path)
            return nullptr;
        // A run carried to its runner starts where the runner stands, as the run itself does.
        if constexpr (std::is_same_v<Follower, Entities::BotMove>)
            if (follower->resetPos)
                follower->path->GetTransform().SetPosition(bot.GetTransform().GetPosition());
        return follower;
    }

    // Where a follower stops: it counts as arrived a little before the end.
    static float StopDistance(const Entities::PathFollower& route)
    {
        const float length = route.path->Length();
        return route.endOfPathInstruction == Engine::EndOfPathInstruction::Stop ? length * 0.97f : length;
    }

    // The bot's head with its feet on a point of its path; followers keep their own height.
    static glm::vec3 HeadOnPath(const Bots::BotBase& bot, const Entities::PathFollower& route, float along)
    {
        const glm::vec3 feet = bot.GetTransform().GetPosition();
        glm::vec3 at = route.path->GetPointAtDistance(along, Engine::EndOfPathInstruction::Stop);
        at.y = feet.y;
        return at + (HeadPoint(bot) - feet);
    }

    // Metres of the route, up to where the follower stops, from which the
    // bot's head can be shot; `firstProblem` says why the first blind sample was.
    float ExposedLength(const Bots::BotBase& bot, const Entities::PathFollower& route,
                        std::string& firstProblem) const
    {
        const float end = StopDistance(route);
        float exposed = 0.0f;
        for (float along = 0.0f; along <= end; along += SampleStep)
        {
            const std::string problem = Obstacle(HeadOnPath(bot, route, along), bot);
            if (problem.empty())
                exposed += SampleStep;
            else if (firstProblem.empty())
                firstProblem = problem;
        }
        return exposed;
    }

    // The bot whose collider is struck first on the way from `from` to `to`,
    // leaving out the shooter's own; null when nothing or no bot is struck.
    const Bots::BotBase* FirstBotStruck(glm::vec3 from, glm::vec3 to, const Bots::BotBase& shooter) const
    {
        std::vector<Engine::RaycastHit> hits;
        const Engine::LayerMask mask(
            static_cast<std::uint32_t>(shooter.GetComponent<Bots::EnemyShoot>()->shootMask));
        Engine::Physics::RaycastAll(from, glm::normalize(to - from), glm::distance(from, to), mask, hits);
        const Engine::RaycastHit* nearest = nullptr;
        for (const Engine::RaycastHit& hit : hits)
            if (!hit.collider->GetTransform().IsChildOf(shooter.GetTransform()) &&
                (!nearest || hit.distance < nearest->distance))
                nearest = &hit;
        if (!nearest)
            return nullptr;
        for (const auto& ref : Registry().Bots())
            if (nearest->collider->GetTransform().IsChildOf(ref->GetTransform()))
                return ref.Get();
        return nullptr;
    }

    Engine::LogCapture logs;
    std::shared_ptr<Engine::ContentDatabase> content =
        std::make_shared<Engine::ContentDatabase>(LONGSHOT_CONTENT_DIR);
    Engine::Engine engine{1};
};

class LevelsContentTest : public LevelWorld, public ::testing::WithParamInterface<LevelCase>
{
};

TEST_P(LevelsContentTest, LoadsAndGivesEveryMissionItsBots)
{
    EXPECT_NE(content->LoadTemplate(GetParam().path), nullptr);
    for (const auto& error : content->Errors())
        ADD_FAILURE() << error.ToString();
    Boot(GetParam().index);
    ASSERT_NE(Controls::LevelSetup::Instance.Get(), nullptr);
    EXPECT_EQ(std::filesystem::path(GetParam().path).stem().string(), Level().GetName());
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 0u);

    const auto& missions = Controls::MissionsSystem::Instance->Missions();
    EXPECT_FALSE(missions.empty());
    for (const auto& [kind, mission] : missions)
        EXPECT_GE(mission->count, 1) << "no bot for the mission of kind " << static_cast<int>(kind);
}

// A runner stays where its run ends and fires from there, so that spot has to
// be in sight; a patrol has to come into sight somewhere on its round; anyone
// else where it stands, citizens too, so the player sees whom to spare.
// Carriers have their own test.
TEST_P(LevelsContentTest, EveryBotIsInSightFromTheMarker)
{
    Boot(GetParam().index);
    ASSERT_NE(Bots::BotsHolder::Instance.Get(), nullptr);
    ASSERT_FALSE(Registry().Bots().empty());
    for (const auto& ref : Registry().Bots())
    {
        const Bots::BotBase& bot = *ref;
        if (dynamic_cast<const Bots::EnemySuitcase*>(&bot))
            continue;
        if (const auto* run = EnabledPath<Entities::BotMove>(bot))
        {
            const std::string atEnd = Obstacle(HeadOnPath(bot, *run, StopDistance(*run)), bot);
            EXPECT_EQ(atEnd, "") << bot.GetName() << " cannot be shot where its run ends";
            continue;
        }
        const std::string atStart = Obstacle(HeadPoint(bot), bot);
        if (atStart.empty())
            continue;
        const auto* patrol = EnabledPath<Entities::EnemyPatrol>(bot);
        std::string onRound;
        if (!patrol || ExposedLength(bot, *patrol, onRound) <= 0.0f)
            ADD_FAILURE() << bot.GetName() << " cannot be shot: " << atStart
                          << (patrol ? ", nor anywhere on its round: " + onRound : std::string());
    }
}

TEST_P(LevelsContentTest, ACarrierStaysInSightLongEnoughToBeShot)
{
    Boot(GetParam().index);
    for (const auto& ref : Registry().Bots())
    {
        const auto* carrier = dynamic_cast<const Bots::EnemySuitcase*>(ref.Get());
        if (!carrier)
            continue;
        const auto* route = EnabledPath<Entities::BotMove>(*carrier);
        ASSERT_NE(route, nullptr) << carrier->GetName() << " has no escape route";
        EXPECT_NE(carrier->pathDisplay.Get(), nullptr) << carrier->GetName() << "'s route is not drawn";
        EXPECT_GE(StopDistance(*route) / route->speed, CarrierExposure) << carrier->GetName();
        std::string problem;
        const float exposed = ExposedLength(*carrier, *route, problem);
        EXPECT_GE(exposed / route->speed, CarrierExposure)
            << carrier->GetName() << " is in sight for " << exposed
            << " m of its route; first blind spot: " << problem;
    }
}

// Enemy bullets strike the first body on their way, so a citizen standing in
// an enemy's line of fire would be shot by it and lose the level. Checked from
// where each armed bot stands, where its run ends and all round its patrol.
TEST_P(LevelsContentTest, NoCitizenStandsInAnEnemysLineOfFire)
{
    Boot(GetParam().index);
    glm::vec3 target = Eye();
    for (const auto* part : PlayerBody().GetComponentsInChildren<Entities::AttackableBodyPart>())
        if (part->part == BodyPart::Body)
            target = part->Collider()->GetBounds().center;
    for (const auto& ref : Registry().Bots())
    {
        const Bots::BotBase& shooter = *ref;
        const Entities::Character* body = shooter.character.Get();
        if (!dynamic_cast<const Bots::EnemyBase*>(&shooter) || !body || !body->weaponHolder)
            continue;
        const glm::vec3 feet = shooter.GetTransform().GetPosition();
        const glm::vec3 hand = body->weaponHolder->GetTransform().GetPosition() - feet;
        std::vector<glm::vec3> stands{feet};
        if (const auto* run = EnabledPath<Entities::BotMove>(shooter))
            stands.push_back(HeadOnPath(shooter, *run, StopDistance(*run)) - HeadPoint(shooter) + feet);
        if (const auto* patrol = EnabledPath<Entities::EnemyPatrol>(shooter))
            for (float along = 0.0f; along <= StopDistance(*patrol); along += 1.0f)
                stands.push_back(HeadOnPath(shooter, *patrol, along) - HeadPoint(shooter) + feet);
        for (const glm::vec3& at : stands)
            if (const Bots::BotBase* struck = FirstBotStruck(at + hand, target, shooter);
                struck && struck->type == BotType::Citizen)
                ADD_FAILURE() << shooter.GetName() << " firing from (" << at.x << ", " << at.z << ") hits "
                              << struck->GetName();
    }
}

// A level is built for its location: everyone in it, the player's marker and
// the end of every car's route stand on that location's ground or on the
// level's own pieces, not in the air or over the harbour's water.
TEST_P(LevelsContentTest, EverythingStandsOnTheLocationItIsPlayedIn)
{
    Boot(GetParam().index);
    // What is under a point, looking down from a little above it.
    auto groundUnder = [](glm::vec3 point, const Engine::Transform* self) -> std::string
    {
        std::vector<Engine::RaycastHit> hits;
        Engine::Physics::RaycastAll(point + glm::vec3(0, 0.5f, 0), {0, -1, 0}, 1.0f, Engine::LayerMask(~0u),
                                    hits);
        for (const Engine::RaycastHit& hit : hits)
            if (!self || !hit.collider->GetTransform().IsChildOf(*self))
                return hit.collider->GetSceneObject().GetName();
        return {};
    };
    for (const auto& ref : Registry().Bots())
        EXPECT_NE(groundUnder(ref->GetTransform().GetPosition(), &ref->GetTransform()), "")
            << ref->GetName() << " stands on nothing";
    EXPECT_NE(groundUnder(Level().playerMarker->GetTransform().GetPosition(), &PlayerBody().GetTransform()),
              "")
        << "the marker floats";
    for (const auto* car : engine.Scenes().FindObjectsOfType<Entities::CarController>())
    {
        const auto* route = car->Move();
        if (!route || !route->path)
            continue;
        for (float along : {0.0f, route->path->Length()})
            EXPECT_NE(groundUnder(route->path->GetPointAtDistance(along, Engine::EndOfPathInstruction::Stop),
                                  &car->GetTransform()),
                      "")
                << car->GetName() << "'s route runs over nothing at " << along << " m";
    }
}

// Passengers get out where their car stops, which only the ride itself
// shows (the car halts a little short of its route's end, turned the way the
// route ends); there they have to be in sight like anyone standing.
TEST_P(LevelsContentTest, CarPassengersGetOutInSight)
{
    Boot(GetParam().index);
    std::vector<const Entities::CarController*> cars;
    for (const auto* car : engine.Scenes().FindObjectsOfType<Entities::CarController>())
        if (!car->seatings.empty())
            cars.push_back(car);
    if (cars.empty())
        return;
    Controls::GameControl::Instance->StartGame();
    auto arrived = [&cars]
    {
        for (const auto* car : cars)
            if (car->HasPassengers() || !car->Move()->WasStarted())
                return false;
        return true;
    };
    for (int frame = 0; frame < 60 * 30 && !arrived(); ++frame)
        Frames(1);
    ASSERT_TRUE(arrived()) << "a car is still driving after 30 s";
    Engine::Physics::SyncTransforms();
    for (const auto* car : cars)
        for (const auto& seating : car->seatings)
            if (const Bots::BotBase* passenger = seating.botPassenger.Get())
            {
                EXPECT_EQ(passenger->GetTransform().GetParent(), nullptr)
                    << passenger->GetName() << " is still seated";
                EXPECT_EQ(Obstacle(HeadPoint(*passenger), *passenger), "")
                    << passenger->GetName() << " cannot be shot where " << car->GetName() << " let it out";
            }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelsContentTest, ::testing::ValuesIn(ShippedLevels()), CaseName);

// The fuel depot is meant to go up from one shot: the first barrel sets the
// row off and the row takes the gunmen standing at it, not the lookout.
class BarrelChainTest : public LevelWorld
{
};

TEST_F(BarrelChainTest, OneBarrelOfTheDepotTakesTheWholeGroup)
{
    int depot = -1;
    for (const LevelCase& level : ShippedLevels())
        if (level.path == "levels/Level_7.json")
            depot = level.index;
    ASSERT_GE(depot, 0) << "the depot level is not in the list";
    Boot(depot);

    Engine::Transform* props = Level().GetTransform().Find("Props/Barrel0");
    ASSERT_NE(props, nullptr);
    Controls::GameControl::Instance->StartGame();
    props->GetSceneObject().GetComponent<Entities::ExplosiveAoe>()->Explode();
    Frames(60);

    int down = 0;
    for (const auto& ref : Registry().Bots())
    {
        const bool dead = ref->Health()->IsDead();
        if (ref->GetName() == "Lookout")
            EXPECT_FALSE(dead) << "the lookout walks apart from the depot";
        else if (dead)
            ++down;
        else
            ADD_FAILURE() << ref->GetName() << " survived the chain";
    }
    EXPECT_EQ(down, 4);
}
} // namespace
