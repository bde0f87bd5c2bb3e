/*
 * Runs the camera work of a frame in a fixed order: virtual cameras compute their poses, brains
 * turn the live one into a transform and lens, and the main camera's matrices are then copied to
 * the render view. Components enter and leave the lists as they are enabled and disabled. The
 * lists hold plain pointers and own nothing, so a component must be removed before it is
 * destroyed.
 */
#include "engine/camera/CameraSystem.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine
{
namespace
{
template <typename T> void Erase(std::vector<T*>& list, const T& item)
{
    std::erase(list, &item);
}
template <typename T> void AddOnce(std::vector<T*>& list, T& item)
{
    if (std::find(list.begin(), list.end(), &item) == list.end())
        list.push_back(&item);
}
} // namespace

// Creates the system on first use, so components can register without any set-up order.
CameraSystem& CameraSystem::Of(Engine& engine)
{
    if (CameraSystem* system = engine.GetSystem<CameraSystem>())
        return *system;
    return engine.AddSystem<CameraSystem>(FramePhase::Camera);
}

void CameraSystem::Activate(VirtualCamera& camera)
{
    // Erasing first moves a camera that is already listed to the end, which makes it live, and
    // keeps it from being listed twice.
    Erase(_virtualCameras, camera);
    _virtualCameras.push_back(&camera);
}

void CameraSystem::Deactivate(VirtualCamera& camera)
{
    Erase(_virtualCameras, camera);
}

VirtualCamera* CameraSystem::LiveCamera() const
{
    return _virtualCameras.empty() ? nullptr : _virtualCameras.back();
}

void CameraSystem::Add(Camera& camera)
{
    AddOnce(_cameras, camera);
    // SetTargetSize below reaches only listed cameras, so one enabled after a resize has to pick
    // up the current size here.
    camera.SetTargetSize(_width, _height);
}
void CameraSystem::Remove(Camera& camera)
{
    Erase(_cameras, camera);
}
void CameraSystem::Add(CameraBrain& brain)
{
    AddOnce(_brains, brain);
}
void CameraSystem::Remove(CameraBrain& brain)
{
    Erase(_brains, brain);
}

void CameraSystem::SetTargetSize(int width, int height)
{
    if (width <= 0 || height <= 0)
    {
        Log::Warning("CameraSystem: render target size {}x{} is not positive; keeping {}x{}", width, height,
                     _width, _height);
        return;
    }
    _width = width;
    _height = height;
    for (Camera* camera : _cameras)
        camera->SetTargetSize(width, height);
}

void CameraSystem::Run(Engine& engine)
{
    const Time& time = engine.time;
    // By index: moving a camera may not enable or disable another, but be safe if it does.
    for (std::size_t i = 0; i < _virtualCameras.size(); ++i)
        _virtualCameras[i]->UpdateState(time.deltaTime);
    // Picked after the updates, so that a camera switched on or off during them counts in this
    // frame.
    VirtualCamera* live = LiveCamera();
    for (std::size_t i = 0; i < _brains.size(); ++i)
        _brains[i]->UpdateBrain(live, time.deltaTime, time.unscaledDeltaTime);

    Camera* main = Camera::Main(engine);
    RenderView& view = RenderWorld::Of(engine).view;
    // Without a main camera only this flag changes; the matrices keep their old values, so readers
    // must check it first.
    view.valid = main != nullptr;
    if (!main)
        return;
    // Must follow the brains, which may have just moved the main camera; reading earlier would
    // show the view one frame late.
    view.view = main->ViewMatrix();
    view.projection = main->ProjectionMatrix();
    view.eye = main->GetTransform().GetPosition();
    view.fieldOfView = main->fieldOfView;
}

void CameraSystem::Shutdown(Engine&)
{
    _virtualCameras.clear();
    _cameras.clear();
    _brains.clear();
}
} // namespace Engine
