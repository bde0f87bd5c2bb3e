#pragma once

#include "engine/core/Engine.h"

#include <vector>

namespace Engine
{
class Camera;
class CameraBrain;
class VirtualCamera;

// The camera phase of the frame: moves the enabled virtual cameras, lets each
// brain follow the live one (the most recently enabled), and hands the main
// camera's view to the renderer. It also keeps the render target size that
// every camera's aspect comes from.
class CameraSystem final : public EngineSystem
{
public:
    static CameraSystem& Of(Engine& engine);

    void Run(Engine& engine) override;
    void Shutdown(Engine& engine) override;

    // Most recently enabled first in line; disabling hands over to the one enabled before.
    void Activate(VirtualCamera& camera);
    void Deactivate(VirtualCamera& camera);
    VirtualCamera* LiveCamera() const;
    const std::vector<VirtualCamera*>& ActiveVirtualCameras() const { return _virtualCameras; }

    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);

    void SetTargetSize(int width, int height);
    int TargetWidth() const { return _width; }
    int TargetHeight() const { return _height; }

private:
    std::vector<VirtualCamera*> _virtualCameras; // in the order enabled
    std::vector<Camera*> _cameras;
    std::vector<CameraBrain*> _brains;
    int _width = 1280;
    int _height = 720;
};
} // namespace Engine
