/*
 * Loads templates through the content database, instantiates them in a test world, advances frames
 * and compares transforms and component fields with the values expected. The shipped movers come
 * in through Spawn, which reads a file from the content directory, while the route tests parse a
 * string written here. Both ways share one database, and Errors() turns what it collected into
 * text for failure messages or for the checks themselves. Types have to be registered before a
 * template is parsed, since its components are named by strings.
 */
#include "engine/content/ContentDatabase.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Math.h"
#include "engine/path/PathCreator.h"
#include "engine/render/LineRenderer.h"
#include "game/GameTypes.h"
#include "game/bots/BotMove.h"
#include "game/bots/Mover.h"
#include "game/bots/PathDisplay.h"
#include "game/bots/Rotator.h"
#include "game/bots/SkyBoxRotate.h"
#include "tests/support/TestWorld.h"

#include <glm/mat4x4.hpp>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The game's types registered and the real content directory.
class MoversContentTest : public TestWorld
{
protected:
    MoversContentTest()
    {
        Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
        RegisterGameTypes(Engine::TypeRegistry::Global());
        content.SetLogErrors(false);
    }
    // This body runs before the members are destroyed, so the spawned objects go while `content`
    // still exists.
    ~MoversContentTest() override { DestroyAllObjects(); }

    // Returns null after recording a failure if the template does not load. The failure does not
    // stop the test, so callers assert on the result before using it.
    Engine::SceneObject* Spawn(const std::string& path)
    {
        auto source = content.LoadTemplate(path);
        EXPECT_NE(source, nullptr) << path << " does not load";
        return source ? source->Instantiate(engine) : nullptr;
    }
    std::string Errors() const
    {
        std::string text;
        for (const Engine::ContentError& error : content.Errors())
            text += error.ToString() + "\n";
        return text;
    }

    Engine::ContentDatabase content{LONGSHOT_CONTENT_DIR};
};

TEST_F(MoversContentTest, TheRadarDishTurnsItsHead)
{
    Engine::SceneObject* dish = Spawn("templates/props/movers/RadarDish.json");
    ASSERT_NE(dish, nullptr) << Errors();
    Engine::Transform* head = dish->GetTransform().Find("Head");
    ASSERT_NE(head, nullptr);
    StepSeconds(1.0f);
    // DeltaAngle compares across the wrap at 360 degrees. One second of turning has to bring the
    // head to 45 degrees, give or take one.
    EXPECT_NEAR(Engine::Math::DeltaAngle(head->GetLocalEulerAngles().y, 45.0f), 0.0f, 1.0f);
}

TEST_F(MoversContentTest, TheCraneHookGoesDownAfterItsWait)
{
    Engine::SceneObject* crane = Spawn("templates/props/movers/CraneHook.json");
    ASSERT_NE(crane, nullptr) << Errors();
    Engine::Transform* hook = crane->GetTransform().Find("Hook");
    ASSERT_NE(hook, nullptr);
    StepSeconds(1.0f);
    // Still at its starting height of 6 after one second. Two seconds later, three in all, it has
    // to hang 1.25 lower, at 4.75.
    EXPECT_NEAR(hook->GetLocalPosition().y, 6.0f, 0.05f);
    StepSeconds(2.0f);
    EXPECT_NEAR(hook->GetLocalPosition().y, 6.0f - 1.25f, 0.05f);
}

// Every location keeps moving: its sky turns, and something in it turns or
// slides (checked by watching it, so a mover aimed at nothing fails).
TEST_F(MoversContentTest, EveryLocationTurnsItsSkyAndMovesSomething)
{
    // A failed ASSERT leaves the whole test, so the locations after the failing one are not looked
    // at.
    for (const char* name : {"City", "Harbour", "Desert", "Snow"})
    {
        const std::string path = std::string("templates/scenery/") + name + "/" + name + ".json";
        Engine::SceneObject* scenery = Spawn(path);
        ASSERT_NE(scenery, nullptr) << Errors();
        auto* sky = scenery->GetComponent<Gameplay::SkyBoxRotate>();
        ASSERT_NE(sky, nullptr) << name << " has no turning sky";
        // Pairs each moving target with its starting pose. The zero matrix only fills the slot
        // until the first frame has run.
        std::vector<std::pair<Engine::Transform*, glm::mat4>> moving;
        for (auto* mover : scenery->GetComponentsInChildren<Gameplay::Mover>())
            moving.emplace_back(&mover->target->GetTransform(), glm::mat4(0.0f));
        for (auto* rotator : scenery->GetComponentsInChildren<Gameplay::Rotator>())
            moving.emplace_back(&rotator->target->GetTransform(), glm::mat4(0.0f));
        ASSERT_FALSE(moving.empty()) << name << " has nothing moving";
        // Start poses are taken after one frame, so a jump made during that frame does not count
        // as movement.
        Step();
        for (auto& [target, start] : moving)
            start = target->LocalToWorldMatrix();
        StepSeconds(3.0f);
        EXPECT_GT(sky->CurrentRotation(), 0.0f) << name;
        // World matrices are compared exactly, so each target has to differ from its start, by
        // whatever amount.
        for (auto& [target, start] : moving)
            EXPECT_NE(target->LocalToWorldMatrix(), start)
                << name << ": " << target->GetSceneObject().GetName();
        // The location is destroyed and a frame run before the next one spawns.
        engine.Destroy(*scenery);
        Step();
    }
}

// A route as a level writes it: the path and its line on the root, a bot's run path on a child.
constexpr const char* Route = R"({
  "name": "Route",
  "components": [
    {"type": "PathCreator", "fields": {"anchors": [[0, 0, 0], [0, 0, 4.75]]}},
    {"type": "LineRenderer"},
    {"type": "PathDisplay", "fields": {"path": {"ref": "", "component": "PathCreator"}, "excludeLastCount": 2}}
  ],
  "children": [
    {"name": "Stop"},
    {
      "name": "Runner",
      "components": [
        {
          "type": "BotMove",
          "fields": {
            "isEnabled": true,
            "path": {"ref": "", "component": "PathCreator"},
            "target": "Runner",
            "speed": 4,
            "startDelay": 0,
            "endOfPathInstruction": "Reverse",
            "withStops": true,
            "stopPoints": ["Stop"],
            "stopDistance": 0.25,
            "stopInterval": 2,
            "moveType": "Walk",
            "resetPos": true
          }
        }
      ]
    }
  ]
})";

TEST_F(MoversContentTest, ARouteReadsEveryFieldByName)
{
    auto route = content.ParseTemplate(Route, "templates/Route.json");
    ASSERT_NE(route, nullptr) << Errors();
    Engine::SceneObject* root = route->Instantiate(engine);
    ASSERT_NE(root, nullptr);

    auto* run = root->GetTransform().Find("Runner")->GetSceneObject().GetComponent<Entities::BotMove>();
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->isEnabled);
    // The reference is written on the child, yet it has to resolve to the PathCreator on the root.
    EXPECT_EQ(run->path.Get(), root->GetComponent<Engine::PathCreator>());
    EXPECT_EQ(run->target.Get(), &run->GetSceneObject());
    // Exact comparison works for these floats because 4, 0.25 and 2 have exact binary forms.
    EXPECT_EQ(run->speed, 4.0f);
    EXPECT_EQ(run->startDelay, 0.0f);
    EXPECT_EQ(run->endOfPathInstruction, Engine::EndOfPathInstruction::Reverse);
    EXPECT_TRUE(run->withStops);
    // Asserted, not just expected, because the next line indexes the first element.
    ASSERT_EQ(run->stopPoints.size(), 1u);
    EXPECT_EQ(run->stopPoints[0]->GetName(), "Stop");
    EXPECT_EQ(run->stopDistance, 0.25f);
    EXPECT_EQ(run->stopInterval, 2.0f);
    EXPECT_EQ(run->moveType, MoveType::Walk);
    EXPECT_TRUE(run->resetPos);

    Step();
    // The route gives its LineRenderer no positions, so the 18 have to come from the components
    // once they run.
    EXPECT_EQ(root->GetComponent<Engine::LineRenderer>()->PositionCount(), 18);
}

TEST_F(MoversContentTest, AnUnknownMoveTypeIsReportedWithTheNamesItCouldBe)
{
    std::string text = Route;
    // The six characters replaced are Walk with its two quotes, so the text stays valid JSON and
    // only the enum name is wrong.
    text.replace(text.find("\"Walk\""), 6, "\"Sprint\"");
    // One bad field value rejects the whole template. The message then has to name the file, the
    // field and the accepted names.
    EXPECT_EQ(content.ParseTemplate(text, "templates/Route.json"), nullptr);
    const std::string errors = Errors();
    EXPECT_NE(errors.find("templates/Route.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("moveType"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Walk, Run"), std::string::npos) << errors;
}
} // namespace
