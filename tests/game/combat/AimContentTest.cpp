#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/combat/CameraController.h"
#include "game/combat/Character.h"
#include "game/combat/InputHandler.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/RotateController.h"
#include "game/combat/ScopeController.h"
#include "game/progression/ProgressStore.h"
#include "game/ui/widgets/DragAreaHolder.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace
{
// One way of playing: window size, frame rate and whether the scope is up.
struct AimCase
{
    const char* name;
    glm::vec2 screen;
    float dt;
    bool scoped;
};

// The shipped player under the main camera with a scripted finger: what a
// person sees when they drag.
class ShippedAimTest : public TestWorld
{
protected:
    ShippedAimTest()
        : database(LONGSHOT_CONTENT_DIR), input(engine.AddSystem<Engine::Input>(Engine::FramePhase::Input))
    {
        Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
        RegisterGameTypes(Engine::TypeRegistry::Global());
        engine.AddSystem<Controls::ProgressStore>(Engine::FramePhase::Input);
        ResetSingletons();
        input.SetSource(&pointer);
        CreateWith<Controls::InputHandler>("Input").Toggle(true);
    }
    ~ShippedAimTest() override
    {
        DestroyAllObjects();
        ResetSingletons();
    }
    static void ResetSingletons()
    {
        Controls::InputHandler::ResetInstance();
        Controls::CameraController::ResetInstance();
        Controls::ScopeController::ResetInstance();
        Controls::ScopeController::ResetEvents();
        UI::DragAreaHolder::ResetInstance();
    }

    // The window, the main camera and the player, aiming on and a wide window.
    bool Spawn(glm::vec2 screen)
    {
        Engine::UiSystem::Of(engine).screenSize = screen;
        Engine::SceneObject& eye = CreateObject("Main Camera");
        eye.SetTag(Engine::Camera::MainCameraTag);
        camera = eye.AddComponent<Engine::Camera>();
        camera->SetTargetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        brain = eye.AddComponent<Engine::CameraBrain>();

        auto source = database.LoadTemplate("templates/player/Player.json");
        if (!source)
            return false;
        player = Engine::Instantiate(engine, *source);
        rotate = player ? player->GetComponent<Controls::RotateController>() : nullptr;
        if (!rotate)
            return false;
        Step();
        rotate->UpdateLimits({-80, 80}, {-60, 60});
        rotate->Toggle(true);
        return true;
    }

    static nlohmann::json ReadJson(const std::string& path)
    {
        std::ifstream file(std::string(LONGSHOT_CONTENT_DIR) + "/" + path);
        return nlohmann::json::parse(file, nullptr, false);
    }

    // Waits until the camera has stopped blending and easing.
    void Settle(float dt)
    {
        Step(1, dt); // a blend asked for starts on the next frame
        for (int i = 0; i < 600 && brain->IsBlending(); ++i)
            Step(1, dt);
        Step(static_cast<int>(std::lround(2.0f / dt)), dt);
    }

    Engine::ContentDatabase database;
    Engine::Input& input;
    Engine::ScriptedPointer pointer;
    Engine::Camera* camera = nullptr;
    Engine::CameraBrain* brain = nullptr;
    Engine::SceneObject* player = nullptr;
    Controls::RotateController* rotate = nullptr;
};

// The same on a window of the case's size, at the case's frame rate.
class AimContentTest : public ShippedAimTest, public ::testing::WithParamInterface<AimCase>
{
};

// Drags the finger across a fifth of the screen's height to the right and a
// tenth upwards in 0.3 s, and measures how far a point of the world that sat
// in the middle of the view moved on the screen. It moves the other way (the
// view turns towards the drag) and, at the default sensitivity, as far.
TEST_P(AimContentTest, TheWorldMovesAsFarAsTheFinger)
{
    const AimCase& c = GetParam();
    ASSERT_TRUE(Spawn(c.screen));
    ASSERT_EQ(rotate->Sensivity(), 0) << "the default step";
    if (c.scoped)
        Controls::ScopeController::SwitchScope.Raise(true);
    Settle(c.dt);
    ASSERT_NEAR(camera->fieldOfView, c.scoped ? 15.0f : 60.0f, 0.01f) << "the shipped lenses";

    const Engine::Ray centre = camera->ViewportPointToRay({0.5f, 0.5f, 0.0f});
    const glm::vec3 mark = centre.origin + glm::normalize(centre.direction) * 20.0f;
    const glm::vec3 before = camera->WorldToScreenPoint(mark);

    const glm::vec2 drag{0.2f * c.screen.y, 0.1f * c.screen.y};
    const glm::vec2 from = 0.5f * c.screen - 0.5f * drag;
    const int frames = static_cast<int>(std::lround(0.3f / c.dt));
    pointer.Press(from).Hold(1).DragTo(from + drag, frames).Hold(1);
    // Scoped, the view follows the finger only while it is down.
    if (!c.scoped)
        pointer.Release();
    Step(frames + 3, c.dt);
    Settle(c.dt);

    const glm::vec3 after = camera->WorldToScreenPoint(mark);
    const glm::vec2 moved{after.x - before.x, after.y - before.y};
    EXPECT_NEAR(-moved.x / drag.x, 1.0f, 0.15f) << "horizontal: " << moved.x << " px for " << drag.x;
    EXPECT_NEAR(-moved.y / drag.y, 1.0f, 0.15f) << "vertical: " << moved.y << " px for " << drag.y;
}

INSTANTIATE_TEST_SUITE_P(Windows, AimContentTest,
                         ::testing::Values(AimCase{"Landscape60", {1280, 720}, 1.0f / 60.0f, false},
                                           AimCase{"Landscape30", {1280, 720}, 1.0f / 30.0f, false},
                                           AimCase{"Portrait60", {720, 1280}, 1.0f / 60.0f, false},
                                           AimCase{"Portrait30", {720, 1280}, 1.0f / 30.0f, false},
                                           AimCase{"ScopedLandscape60", {1280, 720}, 1.0f / 60.0f, true},
                                           AimCase{"ScopedLandscape30", {1280, 720}, 1.0f / 30.0f, true},
                                           AimCase{"ScopedPortrait60", {720, 1280}, 1.0f / 60.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The body's aim target is not the view but a point of the body that turns
// with it, so the character (and what it holds) faces where the player aims.
TEST_F(ShippedAimTest, TheBodyTurnsWithTheAim)
{
    const glm::vec2 screen{1280, 720};
    ASSERT_TRUE(Spawn(screen));
    auto* character = player->GetComponent<Entities::Character>();
    ASSERT_NE(character, nullptr);
    Engine::SceneObject* aim = character->targetIK.Get();
    ASSERT_NE(aim, nullptr);
    Engine::Transform* pivot = rotate->target.Get() ? &rotate->target->GetTransform() : nullptr;
    ASSERT_NE(pivot, nullptr);
    ASSERT_FALSE(aim->GetTransform().IsChildOf(*pivot)) << "the aim target must not be the view itself";
    auto* owner = player->GetComponent<Player::PlayerBase>();
    ASSERT_TRUE(owner && owner->controlPoint);
    EXPECT_TRUE(owner->controlPoint->GetTransform().IsChildOf(aim->GetTransform()))
        << "the body hangs on the aim";

    const float bodyYaw = aim->GetTransform().GetEulerAngles().y;
    const float viewYaw = pivot->GetEulerAngles().y;
    const glm::vec2 from = 0.5f * screen;
    pointer.Press(from).DragTo(from + glm::vec2(0.3f * screen.y, 0.0f), 12).Release();
    Step(14);
    Settle(FrameTime);
    const float viewTurn = Engine::Math::DeltaAngle(viewYaw, pivot->GetEulerAngles().y);
    ASSERT_GT(viewTurn, 5.0f);
    EXPECT_NEAR(Engine::Math::DeltaAngle(bodyYaw, aim->GetTransform().GetEulerAngles().y), viewTurn, 0.01f);
}
// Held on an edge area, the view crosses each shipped level's aiming window
// from one side to the other in about two seconds.
TEST_F(ShippedAimTest, AnEdgeAreaSweepsEachLevelsWindowInAboutTwoSeconds)
{
    ASSERT_TRUE(Spawn({1280, 720}));
    UI::DragAreaHolder& holder = CreateWith<UI::DragAreaHolder>("DragAreas");
    Engine::Transform& pivot = rotate->target->GetTransform();
    const auto yaw = [&]
    { return Controls::RotateController::NormalizeAngle(pivot.GetLocalEulerAngles().y); };

    const nlohmann::json list = ReadJson("levels/LevelsData.json");
    ASSERT_TRUE(list.contains("fields") && list["fields"].contains("levels"));
    int levels = 0;
    for (const auto& entry : list["fields"]["levels"])
    {
        const nlohmann::json level = ReadJson(entry.get<std::string>());
        for (const auto& component : level.value("components", nlohmann::json::array()))
        {
            if (component.value("type", "") != "LevelSetup")
                continue;
            SCOPED_TRACE(entry.get<std::string>());
            ++levels;
            const auto& limits = component["fields"]["horizontalLimits"];
            const glm::vec2 window{limits[0].get<float>(), limits[1].get<float>()};
            rotate->UpdateLimits(window, {-60, 60});
            holder.direction = -1.0f;
            StepSeconds(4.0f);
            ASSERT_NEAR(yaw(), window.x, 0.1f);
            holder.direction = 1.0f;
            float seconds = 0.0f;
            while (yaw() < window.y - 0.5f && seconds < 10.0f)
            {
                Step();
                seconds += FrameTime;
            }
            EXPECT_GE(seconds, 1.2f) << "a window of " << window.y - window.x << " degrees";
            EXPECT_LE(seconds, 3.0f) << "a window of " << window.y - window.x << " degrees";
        }
    }
    EXPECT_GE(levels, 1);
}
} // namespace
