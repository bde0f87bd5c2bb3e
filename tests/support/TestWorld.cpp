/*
 * Steps the engine by hand and feeds it scenes from a list held in memory. UseScenes hands the
 * source to the engine's scene manager, which later asks it for names by index and has it build
 * scenes by name.
 */
#include "tests/support/TestWorld.h"

#include <cmath>
#include <iostream>
#include <memory>

TestSceneSource& TestSceneSource::Add(std::string name, Builder build)
{
    // The name is copied as the map key here, before the move below empties it. Adding a name
    // twice lists it twice, with the later builder serving both.
    if (build)
        _builders[name] = std::move(build);
    _names.push_back(std::move(name));
    return *this;
}

std::string TestSceneSource::SceneNameAt(int buildIndex) const
{
    if (buildIndex < 0 || buildIndex >= SceneCount())
        return {};
    return _names[static_cast<std::size_t>(buildIndex)];
}

bool TestSceneSource::BuildScene(const std::string& name, Engine::Engine& engine)
{
    // Recorded before building, so failed builds and names without a builder count too.
    built.push_back(name);
    auto it = _builders.find(name);
    return it == _builders.end() || it->second(engine);
}

TestWorld::~TestWorld()
{
    // The engine is still alive here, so lines from its own shutdown are not printed.
    if (!HasFailure())
        return;
    for (const auto& line : logs.Lines())
    {
        const char* level = line.level == Engine::LogLevel::Error     ? "error"
                            : line.level == Engine::LogLevel::Warning ? "warning"
                                                                      : "info";
        std::cerr << "  [log " << level << "] " << line.text << "\n";
    }
}

void TestWorld::Step(int frames, float dt)
{
    for (int i = 0; i < frames; ++i)
        engine.Step(dt);
}

void TestWorld::StepSeconds(float seconds, float dt)
{
    // The small cut stops float error from adding a frame: 0.5 s at 1/60 is 30 frames even if the
    // division lands just above 30, while 0.51 s rounds up to 31.
    const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    Step(frames, dt);
}

Engine::SceneObject& TestWorld::CreateObject(std::string name, Engine::SceneObject* parent)
{
    return engine.CreateObject(std::move(name), parent ? &parent->GetTransform() : nullptr);
}

TestSceneSource& TestWorld::UseScenes()
{
    auto source = std::make_unique<TestSceneSource>();
    TestSceneSource& raw = *source;
    engine.Scenes().SetSource(std::move(source));
    return raw;
}
