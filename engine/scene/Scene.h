#pragma once

#include <string>
#include <vector>

namespace Engine
{
class SceneObject;
class Transform;

// One loaded scene: a name, its place in the build list and its root objects
// in order. The scene manager holds the active scene plus one scene for the
// objects that survive scene loads.
class Scene
{
public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return _name; }
    // Position in the build list, -1 for a scene not built from it.
    int GetBuildIndex() const { return _buildIndex; }
    const std::vector<Transform*>& GetRootTransforms() const { return _roots; }
    int RootCount() const { return static_cast<int>(_roots.size()); }
    void GetRootObjects(std::vector<SceneObject*>& out) const;

private:
    friend class SceneManager;
    friend class Transform;

    std::string _name;
    int _buildIndex;
    std::vector<Transform*> _roots;
};
} // namespace Engine
