/*
 * Loads the shipped camera rig from the content folder and runs it together with its camera and
 * scope controllers. The one test follows the blend asset from its retiming through the scope
 * controller to its restored value once the rig is destroyed. It ends by requiring that no warning
 * or error was logged on the way.
 */
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/combat/CameraController.h"
#include "game/combat/ScopeController.h"
#include "tests/support/TestWorld.h"

#include <string>

namespace
{
// The shipped camera rig: the three roles, and zoom blends the controller can find.
class CamerasContentTest : public TestWorld
{
protected:
    CamerasContentTest() : database(LONGSHOT_CONTENT_DIR)
    {
        Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
        RegisterGameTypes(Engine::TypeRegistry::Global());
        // The instances and the scope's events are static and outlive a test, so leftovers are
        // cleared before a rig is spawned.
        Controls::CameraController::ResetInstance();
        Controls::ScopeController::ResetInstance();
        Controls::ScopeController::ResetEvents();
    }
    ~CamerasContentTest() override
    {
        // Objects go first, so whatever they still do with the events while being destroyed
        // happens before these are reset.
        DestroyAllObjects();
        Controls::ScopeController::ResetEvents();
    }

    Engine::SceneObject* Spawn(const std::string& path)
    {
        auto source = database.LoadTemplate(path);
        if (!source)
        {
            // A failed load turns each database error into a test failure and gives null, which
            // the caller has to check before using the rig.
            for (const auto& error : database.Errors())
                ADD_FAILURE() << error.ToString();
            return nullptr;
        }
        return Engine::Instantiate(engine, *source);
    }

    Engine::ContentDatabase database;
};

TEST_F(CamerasContentTest, RigSwitchesToTheScopeAndRetimesItsBlends)
{
    Engine::SceneObject* rig = Spawn("templates/player/Cameras.json");
    ASSERT_NE(rig, nullptr);
    auto* cameras = rig->GetComponent<Controls::CameraController>();
    ASSERT_NE(cameras, nullptr);
    ASSERT_EQ(cameras->cameras.size(), 3u);
    ASSERT_TRUE(cameras->blendSettings);
    Step();
    EXPECT_EQ(Engine::CameraSystem::Of(engine).LiveCamera(), cameras->CurrentCamera());
    EXPECT_EQ(cameras->CurrentCamera()->GetName(), "DefaultCam");

    rig->GetComponent<Controls::ScopeController>()->UpgradeSwitchDuration(0.2f);
    EXPECT_FLOAT_EQ(cameras->blendSettings->Find("DefaultCam", "ScopeCam")->time, 0.2f);
    EXPECT_FLOAT_EQ(cameras->blendSettings->Find("ScopeCam", "DefaultCam")->time, 0.2f);
    Controls::ScopeController::SwitchScope.Raise(true);
    EXPECT_EQ(cameras->CurrentCamera()->GetName(), "ScopeCam");

    engine.Destroy(*rig);
    Step();
    // The second load returns the same cached asset that the rig edited, so a missed restore would
    // read 0.2 here.
    EXPECT_FLOAT_EQ(database.LoadAsset<Engine::CameraBlendSettings>("camera/ScopeBlends.json")
                        ->Find("DefaultCam", "ScopeCam")
                        ->time,
                    0.25f)
        << "the cached asset is left as the next level expects it";
    EXPECT_EQ(logs.Count(Engine::LogLevel::Warning) + logs.Count(Engine::LogLevel::Error), 0u);
}
} // namespace
