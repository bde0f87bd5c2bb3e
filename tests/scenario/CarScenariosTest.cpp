#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "game/bots/BotBase.h"
#include "game/bots/CarController.h"
#include "game/bots/ExplosiveAoe.h"
#include "game/progression/GameControl.h"
#include "game/progression/SaveKeys.h"
#include "tests/scenario/ContentGame.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace
{
using StaticData::SaveKeys;

// Shipped car levels played through the finger, in their own location.
class CarScenariosTest : public ContentGame
{
protected:
    // The first listed level with a car whose route `fits` (its anchors, in
    // level coordinates); -1 when there is none.
    int CarLevel(const std::function<bool(const nlohmann::json& anchors)>& fits) const
    {
        for (const Scenario::LevelBots& level : Levels())
        {
            std::ifstream file(contentDir / level.path);
            const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
            if (json.is_discarded() || level.weapon != "Sniper")
                continue;
            const auto& children = json.value("children", nlohmann::json::array());
            const bool hasCars =
                std::any_of(children.begin(), children.end(),
                            [](const nlohmann::json& child) { return child.value("name", "") == "Cars"; });
            if (!hasCars)
                continue;
            for (const auto& child : children)
                if (child.value("name", "") == "Paths")
                    for (const auto& path : child.value("children", nlohmann::json::array()))
                        if (path.value("name", "").ends_with("Route") &&
                            fits(path["components"][0]["fields"]["anchors"]))
                            return level.index;
        }
        return -1;
    }

    void BootLevel(int index)
    {
        StartAt(index, index + 1);
        // Ten levels to a location, as a player who got here would have it.
        Engine::Storage::Saves().Save(SaveKeys::LocationIndex, index / 10 % 4);
        Boot();
        car = FindCar();
        ASSERT_NE(car.Get(), nullptr) << LevelName() << " has no car";
        for (const auto& seating : car->seatings)
            if (seating.botPassenger)
                passengers.push_back(seating.botPassenger.Get());
        ASSERT_FALSE(passengers.empty());
    }

    static Entities::CarController* FindCar()
    {
        const auto* control = Controls::GameControl::Instance.Get();
        return control ? control->GetEngine().Scenes().FindObjectOfType<Entities::CarController>() : nullptr;
    }

    bool AllDead() const
    {
        for (const Bots::BotBase* passenger : passengers)
            if (!IsDead(*passenger))
                return false;
        return true;
    }

    Engine::Ref<Entities::CarController> car;
    std::vector<Bots::BotBase*> passengers;
};

// The car drives in from off the level with its gunmen, stops, they get out
// on their sides and are shot where they stand.
TEST_F(CarScenariosTest, TheCarArrivesItsPassengersGetOutAndAreShot)
{
    const int index = CarLevel([](const nlohmann::json&) { return true; });
    ASSERT_GE(index, 0) << "no shipped level has a car";
    ASSERT_NO_FATAL_FAILURE(BootLevel(index));
    for (const Bots::BotBase* passenger : passengers)
        EXPECT_NE(passenger->GetTransform().GetParent(), &car->target->GetTransform()) << "standing before play";
    StartGesture();
    Frames(2);
    for (const Bots::BotBase* passenger : passengers)
        EXPECT_EQ(passenger->GetTransform().GetParent(), &car->target->GetTransform())
            << passenger->GetName();
    ASSERT_TRUE(RunUntil([this] { return car->Move()->WasStarted() && !car->HasPassengers(); }, 30.0f))
        << "the car never arrived";
    Seconds(1.5f); // out, and lowered to their feet
    for (Bots::BotBase* passenger : passengers)
    {
        EXPECT_EQ(passenger->GetTransform().GetParent(), nullptr);
        EXPECT_TRUE(ShootDead(*passenger)) << passenger->GetName();
    }
    EXPECT_TRUE(AllDead());
    EXPECT_FALSE(car->Health()->IsDead()) << "the car itself was not the target";
}

// A car coming straight at the player is shot until it blows up on the
// road: its seated passengers die with it and it stops where it burst.
TEST_F(CarScenariosTest, ACarShotToDestructionWhileDrivingKillsItsPassengers)
{
    const int index = CarLevel(
        [](const nlohmann::json& anchors)
        { return std::abs(anchors[0][0].get<float>()) < 5.0f && anchors[0][2].get<float>() > 60.0f; });
    ASSERT_GE(index, 0) << "no shipped level has a car driving up the street";
    ASSERT_NO_FATAL_FAILURE(BootLevel(index));
    StartGesture();
    const auto hull = [this] { return car->React()->attackable->Collider()->GetBounds().center; };
    const glm::vec3 marker = Game().player->GetTransform().GetPosition();
    ASSERT_TRUE(RunUntil([&] { return glm::distance(hull(), marker) < 60.0f; }, 20.0f))
        << "the car never came near";
    for (int shot = 0; shot < 8 && !car->Health()->IsDead(); ++shot)
        ShootAt(hull);
    ASSERT_TRUE(car->Health()->IsDead()) << "the car survived eight shots at its body";
    EXPECT_TRUE(car->GetComponent<Entities::ExplosiveAoe>()->Exploded());
    Frames(30);
    EXPECT_TRUE(AllDead()) << "seated passengers die with their car";
    EXPECT_FALSE(car->Move()->IsMoving());
    const glm::vec3 wreck = car->GetTransform().GetPosition();
    Seconds(1.0f);
    EXPECT_EQ(car->GetTransform().GetPosition(), wreck) << "the wreck stays where it burst";
}
} // namespace
