#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine
{
class Component;
class Engine;
class Scene;
class Transform;

// A node of the scene: name, tag, layer, its own active flag, a Transform
// (always its first component) and further components. Created and owned by
// the engine's SceneManager; destroyed with Engine::Destroy at the end of a frame.
class SceneObject final : public Object
{
public:
    ~SceneObject() override;

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int GetLayer() const { return _layer; }
    // 0..31; anything else is reported and ignored.
    void SetLayer(int layer);

    bool IsActiveSelf() const { return _activeSelf; }
    // Its own flag and every ancestor's are set.
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    // Activating runs OnCreate of components that have not had it yet and
    // OnEnable of enabled ones; deactivating stops the routines of the whole
    // subtree (not its tweens) and runs OnDisable.
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    Engine& GetEngine() const { return *_engine; }
    Scene* GetScene() const { return _scene; }

    // Kept when the scene is replaced (roots only; children follow their root).
    void SetSurvivesSceneLoad(bool survives);
    // It lives in the persistent scene: a survivor or below one.
    bool SurvivesSceneLoad() const;
    // Destroy has been called on it or an ancestor; it goes at the end of the frame.
    bool IsDestroyPending() const;

    template <typename T, typename... Args> T* AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    // Takes ownership of a component built elsewhere (the content registry).
    Component* AttachComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& GetComponents() const { return _components; }

    template <typename T> T* GetComponent() const
    {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <typename T> void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    }
    template <typename T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }

    // Depth-first in hierarchy order, this object first. Inactive objects
    // (and their subtrees) are skipped unless includeInactive.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // This object first, then each ancestor.
    template <typename T> T* GetComponentInParent() const;

    // Visits this object and its descendants depth-first in hierarchy order.
    // The visitor returns false to skip an object's subtree.
    template <typename F> void VisitHierarchy(F&& visit, bool includeInactive = true) const;

private:
    friend class SceneManager;
    friend class Transform;
    SceneObject(Engine& engine, Scene* scene, std::string name);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true; // cached; kept by SetActive and SetParent
    bool _destroyPending = false;   // Destroy was called on this very object
    bool _freeing = false;          // inside the destruction pass that frees it
    Engine* _engine = nullptr;
    Scene* _scene = nullptr;
    Transform* _transform = nullptr; // == _components[0]
    std::vector<std::unique_ptr<Component>> _components;
};
} // namespace Engine

// Transform.h completes the templates above that need it.
#include "engine/scene/Transform.h"
