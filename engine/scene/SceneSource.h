#pragma once

#include <string>

namespace Engine
{
class Engine;

// Where scenes come from. The scene manager asks the source for the build
// list and, when a scene is loaded, to fill the freshly emptied active scene
// with objects (engine.CreateObject, template instantiation). OnCreate of
// everything built runs after BuildScene returns, so build order between
// objects does not matter.
class SceneSource
{
public:
    virtual ~SceneSource() = default;
    // Number of scenes in the build list.
    virtual int SceneCount() const = 0;
    // Name of the scene at buildIndex, or "" when out of range.
    virtual std::string SceneNameAt(int buildIndex) const = 0;
    // Builds the named scene into the engine's active scene. Returns false
    // (after logging what was wrong) when the scene could not be built.
    virtual bool BuildScene(const std::string& name, Engine& engine) = 0;
};
} // namespace Engine
