/*
 * Builds a working scope and camera rig and logs the scope events, so that tests can press, step
 * frames and then ask what was raised and when. Singletons and static events are cleared before
 * the rig is built and again after its objects are destroyed, which keeps one test's state out of
 * the next. The constructor ends with one frame, so a test body starts with the rig already
 * running.
 */
#pragma once

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBlendSettings.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "game/combat/CameraController.h"
#include "game/combat/PhysicalScope.h"
#include "game/combat/ScopeController.h"
#include "tests/support/TestWorld.h"

#include <memory>
#include <string>
#include <vector>

// A level's scope rig: the default, scope and lose virtual cameras under a
// camera controller whose blend asset (shared with the main camera's brain)
// has 0.5 s blends into and out of "ScopeCam" and a cut to "LoseCam"; a
// scope controller; a scope model behind a PhysicalScope. Every scope event
// is logged with the real time at which it was raised.
class ScopeFixture : public TestWorld
{
protected:
    struct Heard
    {
        std::string what;
        // Unscaled engine time in seconds, so slow motion does not stretch the logged times.
        float at;
    };

    ScopeFixture()
    {
        // Cleared before the new controllers are created, so that they do not meet instances left
        // from an earlier test.
        Controls::ScopeController::ResetInstance();
        Controls::CameraController::ResetInstance();
        Controls::ScopeController::ResetEvents();

        blends = std::make_shared<Engine::CameraBlendSettings>();
        // Entries refer to cameras by name, so these strings must match the names passed to
        // AddCamera below.
        blends->customBlends = {
            {"DefaultCam", "ScopeCam", {Engine::CameraBlendStyle::EaseInOut, 0.5f}},
            {"ScopeCam", "DefaultCam", {Engine::CameraBlendStyle::EaseInOut, 0.5f}},
            {"**ANY CAMERA**", "LoseCam", {Engine::CameraBlendStyle::Cut, 0.0f}},
        };

        Engine::SceneObject& mainObject = CreateObject("Main Camera");
        mainObject.SetTag(Engine::Camera::MainCameraTag);
        mainCamera = mainObject.AddComponent<Engine::Camera>();
        brain = mainObject.AddComponent<Engine::CameraBrain>();
        brain->customBlends = blends;

        Engine::SceneObject& rig = CreateObject("Cameras");
        // The rig stays inactive while the blend asset and the camera list are filled in, so the
        // controller does not start with an incomplete list.
        rig.SetActive(false);
        cameras = rig.AddComponent<Controls::CameraController>();
        cameras->blendSettings = blends;
        defaultCam = AddCamera(rig, "DefaultCam", Controls::CameraController::CameraType::Default);
        scopeCam = AddCamera(rig, "ScopeCam", Controls::CameraController::CameraType::Scope);
        loseCam = AddCamera(rig, "LoseCam", Controls::CameraController::CameraType::Lose);
        rig.SetActive(true);

        scope = &CreateWith<Controls::ScopeController>("Scope");

        Engine::SceneObject& player = CreateObject("PhysicalScope");
        physicalScope = player.AddComponent<Player::PhysicalScope>();
        model = &CreateObject("ScopeModel", &player);
        physicalScope->scopeObject = model;

        // Subscribed after the ResetEvents call above, which would have dropped these handlers.
        Controls::ScopeController::SwitchScope.Subscribe([this](bool on) { Log(on ? "on" : "off"); });
        Controls::ScopeController::SwitchScopeFocus.Subscribe([this](bool focused)
                                                              { Log(focused ? "focus" : "release"); });
        Step(); // first frames: default camera, model hidden, subscriptions
    }
    ~ScopeFixture() override
    {
        DestroyAllObjects();
        // The logging handlers hold this fixture's address, so they must be dropped before it
        // goes; a later raise would otherwise call into a destroyed object.
        Controls::ScopeController::ResetEvents();
        Controls::ScopeController::ResetInstance();
        Controls::CameraController::ResetInstance();
    }

    // Creates a virtual camera under the rig and lists it with the controller under its type. The
    // cameras member must be set before this is called.
    Engine::VirtualCamera* AddCamera(Engine::SceneObject& rig, const char* name,
                                     Controls::CameraController::CameraType type)
    {
        auto* camera = CreateObject(name, &rig).AddComponent<Engine::VirtualCamera>();
        cameras->cameras.push_back({type, camera});
        return camera;
    }

    void Log(const std::string& what) { heard.push_back({what, engine.time.unscaledTime}); }
    float Now() const { return engine.time.unscaledTime; }
    // Real time since the rig was built, so a press made now happens at Now().
    void StepTo(float realTime)
    {
        // The small margin absorbs rounding in the summed frame times; without it, a clock a hair
        // below the wanted time would cost an extra frame.
        while (engine.time.unscaledTime + 1e-4f < realTime)
            Step();
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Heard& h : heard)
            names.push_back(h.what);
        return names;
    }
    // Returns the first event with this name, or null if none was raised, so callers compare the
    // names before they use the result. The pointer leads into the log and may become invalid when
    // another event is added.
    const Heard* Find(const std::string& what) const
    {
        for (const Heard& h : heard)
            if (h.what == what)
                return &h;
        return nullptr;
    }
    // Asks the engine's camera system, not the camera controller, so a test sees which camera is
    // really in effect.
    Engine::VirtualCamera* Live() { return Engine::CameraSystem::Of(engine).LiveCamera(); }

    std::shared_ptr<Engine::CameraBlendSettings> blends;
    Engine::Camera* mainCamera = nullptr;
    Engine::CameraBrain* brain = nullptr;
    Controls::CameraController* cameras = nullptr;
    Engine::VirtualCamera* defaultCam = nullptr;
    Engine::VirtualCamera* scopeCam = nullptr;
    Engine::VirtualCamera* loseCam = nullptr;
    Controls::ScopeController* scope = nullptr;
    Player::PhysicalScope* physicalScope = nullptr;
    Engine::SceneObject* model = nullptr;
    // In the order raised. Nothing here empties it, so a second press in the same test adds to the
    // events of the first.
    std::vector<Heard> heard;
};
