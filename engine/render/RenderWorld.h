#pragma once

#include "engine/core/Engine.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine
{
class MeshRenderer;
class SkinnedMeshRenderer;
class ParticleSystem;
class LineRenderer;
class TrailRenderer;
class TextMesh;
class SpriteRenderer;
class Outline;
class SkyBox;

// The view the scene is drawn from this frame, set by the camera system.
struct RenderView
{
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    float fieldOfView = 60.0f;
    bool valid = false;
};

// Light and air of the current location.
struct Environment
{
    glm::vec3 sunDirection{-0.4f, -0.8f, 0.45f}; // towards which the light travels
    glm::vec4 sunColor{0.72f, 0.69f, 0.62f, 1.0f};
    glm::vec4 ambientColor{0.42f, 0.45f, 0.52f, 1.0f};
    glm::vec4 fogColor{0.82f, 0.9f, 1.0f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 220.0f;
};

// Everything drawable in the engine: renderers enter while enabled and
// active and leave when disabled or destroyed, so the renderer never searches
// the scene. Headless runs keep it too; nothing reads it there.
class RenderWorld final : public EngineSystem
{
public:
    RenderView view;
    Environment environment;

    void Run(Engine&) override {}

    template <typename T> std::vector<T*>& List();
    template <typename T> void Add(T& item)
    {
        auto& list = List<T>();
        for (T* existing : list)
            if (existing == &item)
                return;
        list.push_back(&item);
    }
    template <typename T> void Remove(T& item)
    {
        auto& list = List<T>();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == &item)
            {
                list[i] = list.back();
                list.pop_back();
                return;
            }
    }

    static RenderWorld& Of(Engine& engine);

private:
    std::vector<MeshRenderer*> _meshes;
    std::vector<SkinnedMeshRenderer*> _skinned;
    std::vector<ParticleSystem*> _particles;
    std::vector<LineRenderer*> _lines;
    std::vector<TrailRenderer*> _trails;
    std::vector<TextMesh*> _texts;
    std::vector<SpriteRenderer*> _sprites;
    std::vector<Outline*> _outlines;
    std::vector<SkyBox*> _skies;
};

template <> inline std::vector<MeshRenderer*>& RenderWorld::List<MeshRenderer>()
{
    return _meshes;
}
template <> inline std::vector<SkinnedMeshRenderer*>& RenderWorld::List<SkinnedMeshRenderer>()
{
    return _skinned;
}
template <> inline std::vector<ParticleSystem*>& RenderWorld::List<ParticleSystem>()
{
    return _particles;
}
template <> inline std::vector<LineRenderer*>& RenderWorld::List<LineRenderer>()
{
    return _lines;
}
template <> inline std::vector<TrailRenderer*>& RenderWorld::List<TrailRenderer>()
{
    return _trails;
}
template <> inline std::vector<TextMesh*>& RenderWorld::List<TextMesh>()
{
    return _texts;
}
template <> inline std::vector<SpriteRenderer*>& RenderWorld::List<SpriteRenderer>()
{
    return _sprites;
}
template <> inline std::vector<Outline*>& RenderWorld::List<Outline>()
{
    return _outlines;
}
template <> inline std::vector<SkyBox*>& RenderWorld::List<SkyBox>()
{
    return _skies;
}
} // namespace Engine
