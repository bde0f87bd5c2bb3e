#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace Engine
{
namespace
{
// Past this many physics steps in one frame the simulation gives up on
// catching up, so a long stall cannot snowball into ever longer frames.
constexpr int MaxFixedStepsPerFrame = 8;
} // namespace

Engine::Engine(unsigned seed)
    : random(seed), _scenes(std::make_unique<SceneManager>(*this)),
      _routines(std::make_unique<RoutineScheduler>()), _tweens(std::make_unique<TweenManager>())
{
}

Engine::~Engine()
{
    // Systems hear of the shutdown while the scene still exists; components
    // then get their OnDestroy while systems, routines and tweens still exist.
    for (auto& entry : _systems)
        entry.system->Shutdown(*this);
    _scenes->DestroyAll();
    _routines->StopAll();
    _tweens->KillAll();
    _systems.clear();
    _scenes.reset();
    _tweens.reset();
    _routines.reset();
}

void Engine::AddSystem(FramePhase phase, std::unique_ptr<EngineSystem> system)
{
    if (!system)
    {
        Log::Error("Engine::AddSystem: no system given");
        return;
    }
    _systems.push_back({phase, std::move(system)});
}

void Engine::RunPhase(FramePhase phase)
{
    // By index: a system may add another while running.
    const std::size_t count = _systems.size();
    for (std::size_t i = 0; i < count; ++i)
        if (_systems[i].phase == phase)
            _systems[i].system->Run(*this);
}

void Engine::Step(float realDelta)
{
    if (_stepping)
    {
        Log::Error("Engine::Step called from inside a frame; ignored");
        return;
    }
    if (!std::isfinite(realDelta) || realDelta < 0.0f)
    {
        Log::Warning("Engine::Step: frame time {} is not a non-negative number; using 0", realDelta);
        realDelta = 0.0f;
    }
    _stepping = true;
    _scenes->BeginFrame();

    time.Advance(realDelta);
    RunPhase(FramePhase::Input);
    _scenes->RunPendingLoad();
    RunFixedSteps();
    _scenes->RunStart();
    _scenes->RunUpdate();
    _routines->Run(time);
    _tweens->Update(time.deltaTime, time.unscaledDeltaTime);
    RunPhase(FramePhase::Animation);
    _scenes->RunLateUpdate();
    RunPhase(FramePhase::Camera);
    RunPhase(FramePhase::Render);
    _scenes->RunDestruction();

    _scenes->EndFrame();
    _stepping = false;
}

void Engine::RunFixedSteps()
{
    if (!(time.fixedDeltaTime > 0.0f))
    {
        Log::Error("Engine: fixedDeltaTime is {}, physics steps skipped", time.fixedDeltaTime);
        return;
    }
    _fixedAccumulator += time.deltaTime;
    // A hair of slack so that 0.04 s reached by adding frame times still
    // counts as two steps of 0.02 s.
    int steps = static_cast<int>(std::floor(_fixedAccumulator / time.fixedDeltaTime + 1e-4));
    if (steps > MaxFixedStepsPerFrame)
    {
        steps = MaxFixedStepsPerFrame;
        _fixedAccumulator = steps * static_cast<double>(time.fixedDeltaTime);
    }
    for (int i = 0; i < steps; ++i)
    {
        time.fixedTime += time.fixedDeltaTime;
        _fixedAccumulator -= time.fixedDeltaTime;
        RunPhase(FramePhase::FixedStep);
    }
    if (_fixedAccumulator < 0.0)
        _fixedAccumulator = 0.0;
}

SceneObject& Engine::CreateObject(std::string name)
{
    return _scenes->CreateObject(std::move(name));
}

SceneObject& Engine::CreateObject(std::string name, Transform* parent)
{
    return _scenes->CreateObject(std::move(name), parent);
}

void Engine::Destroy(SceneObject& object)
{
    _scenes->Destroy(object);
}
void Engine::Destroy(Component& component)
{
    _scenes->Destroy(component);
}
} // namespace Engine
