#pragma once

#include "engine/core/Random.h"
#include "engine/time/Time.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Engine;
class SceneManager;
class RoutineScheduler;
class TweenManager;
class Component;
class SceneObject;
class Transform;

// Where a system plugs into the frame. Engine::Step runs, in order:
// clocks -> Input systems -> pending scene load -> fixed steps (Physics systems,
// then their contact callbacks) -> Start of new components -> Update ->
// routines -> tweens -> Animation systems -> LateUpdate -> Camera systems ->
// Render systems -> deferred destruction.
enum class FramePhase
{
    Input,
    FixedStep, // called once per fixed step of time.fixedDeltaTime
    Animation,
    Camera,
    Render,
};

// A module of the engine (physics, input, animation, cameras, renderer) that
// runs at one phase of every frame. Owned by the engine.
class EngineSystem
{
public:
    virtual ~EngineSystem() = default;
    virtual void Run(Engine& engine) = 0;
    // Called before the engine destroys the scene (and the system itself).
    virtual void Shutdown(Engine& /*engine*/) {}
};

// One running game: clocks, random, scene, routines, tweens and the systems
// plugged into the frame. Everything a component needs is reached from here.
class Engine
{
public:
    explicit Engine(unsigned seed = 0);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One frame of realDelta seconds of real time.
    void Step(float realDelta);

    Time time;
    Random random;

    SceneManager& Scenes() { return *_scenes; }
    RoutineScheduler& Routines() { return *_routines; }
    TweenManager& Tweens() { return *_tweens; }

    // Systems are kept in the order added within their phase.
    template <typename T, typename... Args> T& AddSystem(FramePhase phase, Args&&... args)
    {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& raw = *system;
        AddSystem(phase, std::move(system));
        return raw;
    }
    void AddSystem(FramePhase phase, std::unique_ptr<EngineSystem> system);
    template <typename T> T* GetSystem() const
    {
        for (const auto& entry : _systems)
            if (auto* t = dynamic_cast<T*>(entry.system.get()))
                return t;
        return nullptr;
    }

    // Creates an empty object at the root of the active scene.
    SceneObject& CreateObject(std::string name = "SceneObject");
    // Creates an empty object as the last child of parent (the root if null).
    SceneObject& CreateObject(std::string name, Transform* parent);
    // Deferred to the end of the frame; children go with their parent.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);

private:
    struct SystemEntry
    {
        FramePhase phase;
        std::unique_ptr<EngineSystem> system;
    };
    void RunPhase(FramePhase phase);
    void RunFixedSteps();

    std::unique_ptr<SceneManager> _scenes;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<TweenManager> _tweens;
    std::vector<SystemEntry> _systems;
    double _fixedAccumulator = 0.0; // game time not yet stepped by physics
    bool _stepping = false;
};
} // namespace Engine
