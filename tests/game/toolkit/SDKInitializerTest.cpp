/*
 * Runs the start-up component in a real engine for a few frames and checks which scene is built
 * next and whether the toolkit came up. With a connection the component initializes the toolkit
 * and the impression handler before Main; offline it skips both and still loads Main.
 * Reachability, the toolkit and the impression handler are process-wide state, so they are read
 * after the engine is gone.
 */
#include "game/toolkit/SDKInitializer.h"

#include "ToolkitFixture.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSource.h"
#include "game/toolkit/KorrinToolKit.h"
#include "game/toolkit/analytics/ImpressionHandler.h"
#include "sdk/MainThreadQueueSystem.h"
#include "sdk/Reachability.h"

using namespace ToolkitTesting;

namespace
{
// "Startup" then "Main"; remembers which scenes were built.
class RecordingSource : public Engine::SceneSource
{
public:
    // Keeps a reference, so the vector must outlive the engine that owns this source; RunStartup
    // declares it first for that reason.
    explicit RecordingSource(std::vector<std::string>& built) : _built(built) {}
    int SceneCount() const override { return 2; }
    std::string SceneNameAt(int index) const override
    {
        return index == 0 ? "Startup" : index == 1 ? "Main" : "";
    }
    bool BuildScene(const std::string& name, Engine::Engine&) override
    {
        _built.push_back(name);
        return true;
    }

private:
    std::vector<std::string>& _built;
};

class SDKInitializerTest : public ToolkitTest
{
protected:
    void TearDown() override
    {
        // The offline switch is static and would otherwise carry over into the next test, even
        // when this one fails.
        Sdk::Reachability::SetOffline(false);
        ToolkitTest::TearDown();
    }
    std::vector<std::string> RunStartup()
    {
        std::vector<std::string> built;
        Engine::Engine engine(1);
        engine.Scenes().SetSource(std::make_unique<RecordingSource>(built));
        // Takes the place of Pump here: the SDKs' queue runs as part of each engine step.
        engine.AddSystem<Sdk::MainThreadQueueSystem>(Engine::FramePhase::Input);
        engine.CreateObject("Startup").AddComponent<Runtime::SDKInitializer>();
        // Several frames leave room for the component to start and for the requested scene load to
        // be carried out.
        for (int frame = 0; frame < 3; ++frame)
            engine.Step(1.0f / 60.0f);
        // The dependency check is not tied to the frame loop, so IsInited is dependable only after
        // this wait.
        Runtime::ImpressionHandler::WaitForDependencyCheck();
        return built;
    }
};

TEST_F(SDKInitializerTest, OnlineStartsTheToolkitThenLoadsMain)
{
    UseSettings();
    // Startup is not listed because its object was created by hand and not built by the source.
    EXPECT_EQ(RunStartup(), std::vector<std::string>{"Main"});
    EXPECT_TRUE(Runtime::KorrinToolKit::Instance().wasInitialized());
    EXPECT_TRUE(Runtime::ImpressionHandler::IsInited());
    EXPECT_TRUE(engineLog.Contains("[SDKInitializer] Initilize"));
    EXPECT_EQ(engineLog.Count(Engine::LogLevel::Warning) + engineLog.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(SDKInitializerTest, OfflineLoadsMainWithTheToolkitUninitialised)
{
    Sdk::Reachability::SetOffline(true);
    EXPECT_EQ(RunStartup(), std::vector<std::string>{"Main"});
    EXPECT_FALSE(Runtime::KorrinToolKit::Instance().wasInitialized());
    EXPECT_FALSE(Runtime::ImpressionHandler::IsInited());
    // Playing offline is normal: said, but not as a fault.
    EXPECT_TRUE(engineLog.Contains(Engine::LogLevel::Info, "[SDKInitializer] No Internet Connection"));
    EXPECT_EQ(engineLog.Count(Engine::LogLevel::Warning) + engineLog.Count(Engine::LogLevel::Error), 0u);
}
} // namespace
