#pragma once

#include "engine/core/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The shared test world with shortcuts for tweens: stepping by seconds at the
// engine's time scale, fresh transforms, and callbacks that note what ran.
class TweenWorld : public TestWorld
{
protected:
    static constexpr float Frame = FrameTime;

    void Step() { TestWorld::Step(1, Frame); }
    // Whole frames until `seconds` of real time have passed.
    void Run(float seconds) { StepSeconds(seconds, Frame); }
    void SetTimeScale(float scale) { engine.time.timeScale = scale; }

    Engine::Transform& NewTransform(Engine::Transform* parent = nullptr)
    {
        return CreateObject("Tweened", parent ? &parent->GetSceneObject() : nullptr).GetTransform();
    }
    // Destroys at the end of a frame, as the game does.
    void DestroyNow(Engine::Transform& transform)
    {
        engine.Destroy(transform.GetSceneObject());
        engine.Step(0.0f);
    }

    // Callbacks append here so tests can check what ran and in which order.
    Engine::TweenCallback Note(std::string what)
    {
        return [this, what = std::move(what)] { log.push_back(what); };
    }

    Engine::TweenManager& tweens = engine.Tweens();
    std::vector<std::string> log;
};

inline void ExpectVec3Near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
