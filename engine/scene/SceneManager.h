#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoadOperation.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSource.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Component;
class Engine;
class Transform;

// Owns every scene object of one engine, runs the per-frame component calls,
// performs deferred destruction and replaces the active scene on load.
//
// Lifecycle (see docs/ARCHITECTURE.md):
// - OnCreate runs when a component is added to an object active in the
//   hierarchy, else at the object's first activation; inside a CreationBatch
//   (scene build, template instantiation) it is held back until the batch ends.
// - Start runs once, in the Start phase of a frame, when the component is
//   created, enabled and active; Update/LateUpdate only after that.
// - Destroy is deferred to the end of the frame. A dying subtree first gets
//   OnDisable (active, enabled components), then OnDestroy parent first in
//   hierarchy order (only where OnCreate ran); memory goes after all calls, so
//   OnDestroy may still read its parent and children.
class SceneManager
{
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // A new object at the root of the active scene, or as the last child of parent.
    SceneObject& CreateObject(std::string name = "SceneObject", Transform* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent. Twice is harmless.
    void Destroy(SceneObject& object);
    // The Transform cannot be removed on its own; destroy the object instead.
    void Destroy(Component& component);
    // Destroys every object now, survivors included, with the usual calls
    // (engine shutdown, tests). Inside a frame it is deferred like Destroy.
    void DestroyAll();

    // Holds back OnCreate/OnEnable of components added while alive, then runs
    // them in the order the components were added. Nests; the outermost wins.
    class CreationBatch
    {
    public:
        explicit CreationBatch(SceneManager& scenes);
        ~CreationBatch();
        CreationBatch(const CreationBatch&) = delete;
        CreationBatch& operator=(const CreationBatch&) = delete;

    private:
        SceneManager& _scenes;
    };
    bool InCreationBatch() const { return _batchDepth > 0; }

    // --- queries (live objects, all scenes, creation order) ---
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    // First active object with this name / tag, or nullptr.
    SceneObject* Find(std::string_view name) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    void FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    std::size_t ObjectCount() const { return _objects.size(); }
    // Components the Update and LateUpdate phases call: live ones whose type
    // has that method of its own (the rest leave after their first frame).
    std::size_t UpdateListSize() const { return _updateList.size(); }
    std::size_t LateUpdateListSize() const { return _lateUpdateList.size(); }

    // --- scenes ---
    void SetSource(std::unique_ptr<SceneSource> source);
    SceneSource* GetSource() const { return _source.get(); }
    // Queued; runs at the scene-load slot of a later frame: every object not
    // surviving scene loads is destroyed, then the source builds the scene.
    // The operation stays valid for the manager's lifetime.
    SceneLoadOperation& LoadSceneAsync(const std::string& name);
    // By place in the build list; an index out of range is reported at once.
    SceneLoadOperation& LoadSceneAsync(int buildIndex);
    // Loads now when called between frames (tests, start-up). Inside a frame it
    // is queued like LoadSceneAsync, since tearing the scene down under the
    // running caller is never safe. Returns false if refused or failed now.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    Scene& GetActiveScene() { return *_activeScene; }
    // Scene loads performed so far: objects built by the same load see the
    // same number, so a survivor can tell its own scene's copies apart.
    int SceneLoads() const { return _sceneLoads; }
    const std::string& GetActiveSceneName() const { return _activeScene->GetName(); }
    Scene& GetPersistentScene() { return *_persistentScene; }
    int SceneCountInBuild() const;
    // "" when out of range or without a source.
    std::string SceneNameAt(int buildIndex) const;

    // --- frame phases, called by Engine::Step in frame order ---
    void BeginFrame() { _inFrame = true; }
    void RunPendingLoad();
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void RunDestruction();
    void EndFrame() { _inFrame = false; }

private:
    // Update or LateUpdate of every live component, in update order.
    void RunUpdates(const std::vector<Component*>& list, void (Component::*phase)());
    friend class Component;
    friend class SceneObject;
    friend class Transform;

    void Register(Component& component);
    // Called just before each OnEnable: the component is created, enabled and
    // active. Only such components wait for Start or sit in the update list,
    // so disabled and never-activated ones cost a frame nothing.
    void BecameLive(Component& component);
    // Drops what is no longer live from the update list (after LateUpdate).
    void CompactUpdateList();
    void CreateAndEnable(Component& component);
    void ActivateSubtree(SceneObject& root);
    void DeactivateSubtree(SceneObject& root);
    void MoveToScene(SceneObject& root, Scene& scene);
    void DestroyComponentsNow(std::vector<Ref<Component>>& components);
    void DestroyObjectsNow(std::vector<Ref<SceneObject>>& roots);
    void PurgeDestroyedComponents();
    bool PerformLoad(SceneLoadOperation& operation);
    SceneLoadOperation& RefuseIndex(int buildIndex);
    bool RefuseNestedPhase(const char* phase) const;
    int BuildIndexOf(const std::string& name) const;
    // Reusable lists for tree walks that may nest (a callback activating
    // another object), so that activation does not allocate.
    std::vector<SceneObject*>& BorrowScratch();
    void ReturnScratch();

    Engine& _engine;
    std::unique_ptr<SceneSource> _source;
    std::unique_ptr<Scene> _activeScene;
    std::unique_ptr<Scene> _persistentScene;

    std::vector<std::unique_ptr<SceneObject>> _objects;
    // Components live at some point since the last compaction, in the order
    // they became live: the update order. Entries are only removed between
    // the phases, so the loops can run by index while callbacks add more.
    std::vector<Component*> _updateList;     // live components with an Update of their own
    std::vector<Component*> _lateUpdateList; // and with a LateUpdate of their own
    std::vector<Component*> _startQueue;     // enabled since the last Start phase, not started
    std::vector<Component*> _pendingCreate;
    int _batchDepth = 0;
    int _sceneLoads = 0;
    int _flushingBatch = 0;

    std::vector<Ref<SceneObject>> _objectQueue;
    std::vector<Ref<Component>> _componentQueue;
    std::vector<Ref<SceneObject>> _objectBatch;
    std::vector<Ref<Component>> _componentBatch;
    std::vector<std::unique_ptr<SceneObject>> _graveyard;

    std::vector<std::unique_ptr<SceneLoadOperation>> _operations;
    struct PendingLoad
    {
        SceneLoadOperation* operation;
        int requestedInFrame; // time.frameCount when asked
    };
    std::vector<PendingLoad> _pendingLoads;

    std::vector<std::unique_ptr<std::vector<SceneObject*>>> _scratch;
    std::size_t _scratchDepth = 0;

    int _iterating = 0; // inside RunStart / RunUpdate / RunLateUpdate
    bool _inFrame = false;
    bool _loading = false;
    bool _destroying = false;
};

template <typename T> T* SceneManager::FindObjectOfType(bool includeInactive) const
{
    for (const auto& object : _objects)
    {
        if (!includeInactive && !object->IsActiveInHierarchy())
            continue;
        if (T* found = object->GetComponent<T>())
            return found;
    }
    return nullptr;
}

template <typename T> void SceneManager::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const
{
    for (const auto& object : _objects)
        if (includeInactive || object->IsActiveInHierarchy())
            object->GetComponents(out);
}
} // namespace Engine
