/*
 * Makes one role's virtual cameras live by enabling them and disabling the rest. Every switch goes
 * through ChangeCameraTo, which also records the camera that Shake and CurrentCamera use. Apart
 * from that, UpgradeScopeDuration rewrites the blends to and from the scope camera in the shared
 * settings, finding them by that camera's name. OnCreate takes the name and the default duration,
 * Start selects the default view, and OnDestroy writes the default duration back.
 */
#include "game/combat/CameraController.h"

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace Controls
{
void CameraController::DescribeCameraType(Engine::EnumBuilder<CameraType>& type)
{
    type.Name("CameraType")
        .Value("Default", CameraType::Default)
        .Value("Scope", CameraType::Scope)
        .Value("Lose", CameraType::Lose);
}

void CameraController::CameraState::Describe(Engine::TypeBuilder<CameraState>& type)
{
    type.Name("CameraState").Field("type", &CameraState::type).Field("camera", &CameraState::camera);
}

void CameraController::Describe(Engine::TypeBuilder<CameraController>& type)
{
    type.Name("CameraController")
        .Field("cameras", &CameraController::cameras)
        .Field("blendSettings", &CameraController::blendSettings)
        .Field("defaultScopeDuration", &CameraController::defaultScopeDuration);
}

void CameraController::OnCreate()
{
    SceneSingleton<CameraController>::OnCreate();
    // Sets only the value that ScopeDuration() reports; the blend entries stay untouched until
    // UpgradeScopeDuration is called.
    _scopeDuration = defaultScopeDuration;
    // Kept by name: when the scene unloads, the scope camera may be gone
    // before this controller puts the shared blends back.
    if (const Engine::VirtualCamera* scope = CameraOf(CameraType::Scope))
        _scopeCameraName = scope->GetName();
}

void CameraController::Start()
{
    ChangeCameraTo(CameraType::Default);
}

void CameraController::OnDestroy()
{
    // The blend asset outlives the scene; leave it as the next level expects it.
    UpgradeScopeDuration(defaultScopeDuration);
}

void CameraController::ToggleScopeCam(bool activate)
{
    ChangeCameraTo(activate ? CameraType::Scope : CameraType::Default);
}

void CameraController::ChangeToLoseCamera(Engine::SceneObject& target)
{
    // Recorded before the camera lookup, so LoseTarget() answers even in a level without a lose
    // camera.
    _loseTarget = &target;
    if (Engine::VirtualCamera* lose = CameraOf(CameraType::Lose))
    {
        // Aimed before the switch, so that the camera already has its subject when it is enabled.
        lose->follow = &target.GetTransform();
        lose->lookAt = &target.GetTransform();
    }
    ChangeCameraTo(CameraType::Lose);
}

void CameraController::Shake()
{
    Engine::VirtualCamera* live = _currentCam.Get();
    if (!live)
        return;
    live->noise.amplitudeGain = ShakeGain;
    // Each shake resets at its own time, even when a later one has started.
    Engine::Ref<Engine::VirtualCamera> shaken = live;
    // A second shake 0.2 s after the first loses its noise at 0.35 s, when the first reset fires;
    // its own reset at 0.55 s just writes zero again. The reset goes to the camera that was
    // shaken, not to the one live by then, and is skipped if that camera is gone.
    GetEngine().Tweens().DelayedCall(ShakeDuration,
                                     [shaken]
                                     {
                                         if (Engine::VirtualCamera* camera = shaken.Get())
                                             camera->noise.amplitudeGain = 0.0f;
                                     });
}

void CameraController::UpgradeScopeDuration(float duration)
{
    // Stored ahead of the early return, so ScopeDuration() follows the call even when there are no
    // blends to rewrite.
    _scopeDuration = duration;
    if (const Engine::VirtualCamera* scope = CameraOf(CameraType::Scope))
        _scopeCameraName = scope->GetName();
    if (_scopeCameraName.empty() || !blendSettings)
        return;
    const std::string& name = _scopeCameraName;
    Engine::CameraBlendSettings::CustomBlend* from = nullptr;
    Engine::CameraBlendSettings::CustomBlend* to = nullptr;
    // The first match in each direction wins, and later duplicates keep their blend. One entry can
    // fill both pointers if it names the scope camera on both sides.
    for (auto& entry : blendSettings->customBlends)
    {
        if (!from && entry.from == name)
            from = &entry;
        if (!to && entry.to == name)
            to = &entry;
    }
    // Existing entries are rewritten and none are added: a direction without an entry is left
    // alone.
    const Engine::CameraBlendDefinition zoom{Engine::CameraBlendStyle::EaseInOut, duration};
    if (from)
        from->blend = zoom;
    if (to)
        to->blend = zoom;
}

void CameraController::AddOverlayCam(Engine::Camera& camera)
{
    Engine::Camera* main = Engine::Camera::Main(camera.GetEngine());
    if (!main)
    {
        Engine::Log::Warning("CameraController: no main camera to stack '{}' on", camera.GetName());
        return;
    }
    main->AddToStack(camera, true);
}

void CameraController::ChangeCameraTo(CameraType type)
{
    // Disable first, so the one enabled last is the one the brain goes to.
    for (const CameraState& state : cameras)
        if (Engine::VirtualCamera* camera = state.camera.Get(); camera && state.type != type)
            camera->SetEnabled(false);
    // Several entries may share the role. Each living one is enabled in list order and the last of
    // them becomes _currentCam; if none is alive, _currentCam keeps its earlier value.
    for (const CameraState& state : cameras)
    {
        if (state.type != type)
            continue;
        if (Engine::VirtualCamera* camera = state.camera.Get())
        {
            camera->SetEnabled(true);
            _currentCam = camera;
        }
    }
}

Engine::VirtualCamera* CameraController::CameraOf(CameraType type) const
{
    // Entries whose camera is gone are passed over, so a later entry of the same role can still
    // answer. With two living ones this gives the first.
    for (const CameraState& state : cameras)
        if (state.type == type)
            if (Engine::VirtualCamera* camera = state.camera.Get())
                return camera;
    return nullptr;
}
} // namespace Controls
