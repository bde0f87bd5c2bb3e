#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSource.h"
#include "engine/scene/Transform.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A scene source for tests: an ordered list of scene names, each built by a
// function (a scene without one builds empty).
class TestSceneSource : public Engine::SceneSource
{
public:
    using Builder = std::function<bool(Engine::Engine&)>;

    TestSceneSource& Add(std::string name, Builder build = {});

    int SceneCount() const override { return static_cast<int>(_names.size()); }
    std::string SceneNameAt(int buildIndex) const override;
    bool BuildScene(const std::string& name, Engine::Engine& engine) override;

    // Names of the scenes built so far, in order.
    std::vector<std::string> built;

private:
    std::vector<std::string> _names;
    std::map<std::string, Builder> _builders;
};

// The common fixture: one engine with a fixed seed, stepped at a fixed frame
// time, with every log line captured.
class TestWorld : public ::testing::Test
{
protected:
    // A failed test prints what was logged, which usually says why.
    ~TestWorld() override;

    static constexpr unsigned Seed = 12345;
    static constexpr float FrameTime = 1.0f / 60.0f;

    // Runs frames of dt seconds each.
    void Step(int frames = 1, float dt = FrameTime);
    // Runs whole frames of dt until at least `seconds` of real time passed.
    void StepSeconds(float seconds, float dt = FrameTime);

    Engine::SceneObject& CreateObject(std::string name = "Object", Engine::SceneObject* parent = nullptr);
    // An object holding one component of type T; returns the component.
    template <typename T, typename... Args>
    T& CreateWith(std::string name, Engine::SceneObject* parent = nullptr, Args&&... args)
    {
        return *CreateObject(std::move(name), parent).AddComponent<T>(std::forward<Args>(args)...);
    }
    // Installs a TestSceneSource and returns it for adding scenes.
    TestSceneSource& UseScenes();
    // Destroys every object now, with their OnDisable/OnDestroy calls. A
    // derived fixture whose members the components write to calls this in its
    // destructor, since those members are gone before the engine shuts down.
    void DestroyAllObjects() { engine.Scenes().DestroyAll(); }

    // Declared before the engine so that it also hears the engine's shutdown.
    Engine::LogCapture logs;
    Engine::Engine engine{Seed};
};
