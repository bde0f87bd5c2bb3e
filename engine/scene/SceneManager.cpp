/*
 * Creates scene objects, brings their components to life, runs Start, Update and LateUpdate over
 * them, and frees them in batches. A component goes live through BecameLive, which puts it on the
 * phase lists and the start queue. Those lists hold raw pointers, so destruction marks components
 * first, purges the lists and only then releases memory. Destroy merely queues; RunDestruction
 * does the work and refuses to run inside a Start or update loop. A scene load uses the same
 * teardown, then builds the new scene inside a CreationBatch so that callbacks wait until the
 * scene is assembled.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <fmt/format.h>

namespace Engine
{
namespace
{
// Destruction may queue more destruction (an OnDestroy destroying a
// neighbour); a runaway chain is cut off and finished next frame.
constexpr int MaxDestructionPasses = 16;

} // namespace

// An unnamed active scene exists from the start, so CreateObject has a root list to use before any
// load.
SceneManager::SceneManager(Engine& engine)
    : _engine(engine), _activeScene(std::make_unique<Scene>("", -1)),
      _persistentScene(std::make_unique<Scene>("Persistent", -1))
{
}

// Objects still here were never shut down through DestroyAll (the engine
// does that); free them quietly, children before the lists they sit in.
SceneManager::~SceneManager()
{
    // These lists only point at components, so they are emptied before _objects releases what they
    // point at.
    _updateList.clear();
    _lateUpdateList.clear();
    _startQueue.clear();
    _pendingCreate.clear();
    _objects.clear();
}

// ---------------------------------------------------------------- creation

SceneObject& SceneManager::CreateObject(std::string name, Transform* parent)
{
    auto object = std::unique_ptr<SceneObject>(new SceneObject(_engine, _activeScene.get(), std::move(name)));
    SceneObject& raw = *object;
    auto transform = std::make_unique<Transform>();
    // The transform is wired up by hand. Being marked created and started, it passes straight
    // through CreateAndEnable and is not queued for Start. It takes index 0 of the component list,
    // which is why the component loops below begin at 1.
    transform->_owner = &raw;
    transform->_transform = transform.get();
    transform->_created = true;
    transform->_started = true;
    raw._transform = transform.get();
    raw._components.push_back(std::move(transform));
    _objects.push_back(std::move(object));

    // The batch of dying objects has been collected by now, and a child hung below such a parent
    // would not be in it.
    if (parent && parent->GetSceneObject()._freeing)
    {
        Log::Error("CreateObject '{}': the parent '{}' is being destroyed; created at the root instead",
                   raw.GetName(), parent->GetSceneObject().GetName());
        parent = nullptr;
    }
    if (parent)
    {
        // A child takes its parent's scene, which need not be the active one, and its parent's
        // active state. Below an inactive parent its components wait uncreated until
        // ActivateSubtree reaches them.
        raw._scene = parent->GetSceneObject()._scene;
        raw._transform->_parent = parent;
        parent->_children.push_back(raw._transform);
        raw._activeInHierarchy = parent->GetSceneObject()._activeInHierarchy;
    }
    else
    {
        _activeScene->_roots.push_back(raw._transform);
    }
    return raw;
}

// On an inactive object this does nothing; ActivateSubtree later finds the component by its clear
// _created flag.
void SceneManager::Register(Component& component)
{
    if (component._owner->_activeInHierarchy)
        CreateAndEnable(component);
}

void SceneManager::CreateAndEnable(Component& component)
{
    // A component added to an object that is being freed never comes alive.
    if (component._created || component._destroyed || component._owner->_freeing)
        return;
    // While a batch is open the component is only noted, with _created still false, so the flush
    // can pass it through here again.
    if (_batchDepth > 0)
    {
        _pendingCreate.push_back(&component);
        return;
    }
    // Set before the call, so a path that leads back here from inside OnCreate returns at the
    // check above instead of running it twice.
    component._created = true;
    component.OnCreate();
    // OnCreate may have disabled it or deactivated its object.
    if (component._enabled && !component._destroyed && component._owner->_activeInHierarchy)
    {
        BecameLive(component);
        component.OnEnable();
    }
}

SceneManager::CreationBatch::CreationBatch(SceneManager& scenes) : _scenes(scenes)
{
    ++_scenes._batchDepth;
}

// Batches nest. With two open, the first to close takes the depth from 2 to 1 and leaves the queue
// alone; the second takes it to 0 and flushes.
SceneManager::CreationBatch::~CreationBatch()
{
    if (--_scenes._batchDepth > 0)
        return;
    // OnCreate may open batches of its own (instantiating), which must not
    // see this list half-processed.
    std::vector<Component*> pending;
    pending.swap(_scenes._pendingCreate);
    // The depth is already 0 here, so this counter is what makes a LoadScene called from an
    // OnCreate wait instead of tearing objects down in the middle of the flush.
    ++_scenes._flushingBatch;
    // A component whose object was deactivated in the meantime is dropped from the queue and
    // created when the object is next activated.
    for (Component* component : pending)
        if (component->_owner->_activeInHierarchy)
            _scenes.CreateAndEnable(*component);
    --_scenes._flushingBatch;
}

// ---------------------------------------------------------------- activation

std::vector<SceneObject*>& SceneManager::BorrowScratch()
{
    // Scratch lists work as a stack, one per nesting depth, so a callback that activates another
    // subtree gets a list of its own. Each list is a separate allocation: growing _scratch does
    // not move the one an outer caller is still looping over.
    if (_scratchDepth == _scratch.size())
        _scratch.push_back(std::make_unique<std::vector<SceneObject*>>());
    auto& list = *_scratch[_scratchDepth++];
    list.clear();
    return list;
}

// The list keeps its capacity for the next borrower. Calls must mirror BorrowScratch, the last
// borrowed going back first.
void SceneManager::ReturnScratch()
{
    --_scratchDepth;
}

void SceneManager::ActivateSubtree(SceneObject& root)
{
    auto& objects = BorrowScratch();
    // Flags first, so every callback below sees the final state of the tree.
    root.VisitHierarchy(
        [&](SceneObject& o)
        {
            // An object on its way out stays inactive and gets no callbacks from here.
            if (o._freeing)
                return false;
            o._activeInHierarchy = true;
            objects.push_back(&o);
            return true;
        },
        false);
    for (SceneObject* object : objects)
    {
        auto& components = object->_components;
        // The count is fixed up front, so components added by a callback are not visited. The
        // second test in the loop covers a list that shrank meanwhile.
        const std::size_t count = components.size();
        for (std::size_t i = 1; i < count && i < components.size(); ++i)
        {
            // An earlier callback may have deactivated this object again; its remaining components
            // are then left as they are.
            if (!object->_activeInHierarchy)
                break;
            Component& c = *components[i];
            if (!c._created)
                CreateAndEnable(c);
            else if (c._enabled && !c._destroyed)
            {
                BecameLive(c);
                c.OnEnable();
            }
        }
    }
    ReturnScratch();
}

// Nothing is taken off the phase lists here, since a loop may be walking them. RunUpdates skips
// components of inactive objects, and CompactUpdateList drops them after LateUpdate.
void SceneManager::DeactivateSubtree(SceneObject& root)
{
    auto& objects = BorrowScratch();
    root.VisitHierarchy(
        [&](SceneObject& o)
        {
            // An object that is already inactive is not collected, so its components get no second
            // OnDisable.
            if (!o._activeInHierarchy)
                return false;
            o._activeInHierarchy = false;
            objects.push_back(&o);
            return true;
        },
        true);
    RoutineScheduler& routines = _engine.Routines();
    for (SceneObject* object : objects)
    {
        auto& components = object->_components;
        const std::size_t count = components.size();
        for (std::size_t i = 1; i < count && i < components.size(); ++i)
        {
            Component& c = *components[i];
            // Done for disabled components too, because SetEnabled itself does not stop routines.
            routines.StopAllOwnedBy(c);
            if (c._created && c._enabled && !c._destroyed)
                c.OnDisable();
        }
    }
    ReturnScratch();
}

void SceneManager::MoveToScene(SceneObject& root, Scene& scene)
{
    if (root._scene == &scene)
        return;
    // Only a root object sits in a scene's root list; for a child just the scene pointers below
    // change.
    if (root._transform->GetParent() == nullptr)
    {
        auto& roots = root._scene->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), root._transform), roots.end());
        scene._roots.push_back(root._transform);
    }
    root.VisitHierarchy(
        [&](SceneObject& o)
        {
            o._scene = &scene;
            return true;
        },
        true);
}

// ---------------------------------------------------------------- destruction

void SceneManager::Destroy(SceneObject& object)
{
    // A repeated request is ignored, so an object is queued once and stays in place until a
    // destruction pass takes it.
    if (object._destroyPending || object._freeing)
        return;
    object._destroyPending = true;
    // Kept as a Ref because the object may be freed earlier along with a dying parent; the loops
    // that take the queue test Get() for null.
    _objectQueue.emplace_back(&object);
}

void SceneManager::Destroy(Component& component)
{
    // The component loops skip index 0 on the understanding that it is the transform, so it cannot
    // be removed on its own.
    if (dynamic_cast<Transform*>(&component) != nullptr)
    {
        Log::Error("Destroy: the Transform of '{}' cannot be removed; destroy the object instead",
                   component.GetSceneObject().GetName());
        return;
    }
    if (component._destroyPending || component._destroyed)
        return;
    component._destroyPending = true;
    _componentQueue.emplace_back(&component);
}

// Tells a phase to back out, with a logged error, while RunStart or RunUpdates is still looping.
bool SceneManager::RefuseNestedPhase(const char* phase) const
{
    if (_iterating == 0)
        return false;
    // Freeing or re-running components from inside a component call would
    // pull the list out from under the loop that made the call.
    Log::Error("SceneManager::{} called from inside a component call; ignored", phase);
    return true;
}

void SceneManager::RunDestruction()
{
    if (_destroying || RefuseNestedPhase("RunDestruction"))
        return;
    _destroying = true;
    // A pass takes what the previous one queued. If each OnDestroy in a chain destroys the next
    // object, pass 0 frees the first and pass 15 the sixteenth; the seventeenth stays queued for
    // the next call.
    for (int pass = 0; pass < MaxDestructionPasses && (!_objectQueue.empty() || !_componentQueue.empty());
         ++pass)
    {
        // Swapped out rather than walked in place, so a Destroy call made by a callback lands in
        // the queue and not in the batch being looped over.
        _componentBatch.swap(_componentQueue);
        DestroyComponentsNow(_componentBatch);
        _componentBatch.clear();
        // Taken after the components are done, so an object queued by a component's OnDestroy
        // still goes in this pass.
        _objectBatch.swap(_objectQueue);
        DestroyObjectsNow(_objectBatch);
        _objectBatch.clear();
    }
    if (!_objectQueue.empty() || !_componentQueue.empty())
        Log::Warning("SceneManager: OnDestroy calls kept destroying more objects; the rest go next frame");
    _destroying = false;
}

// Works in stages: callbacks, marks, purge, release. The batch stays in memory until its callbacks
// are over, and the phase lists have let go of a component before it is freed.
void SceneManager::DestroyComponentsNow(std::vector<Ref<Component>>& components)
{
    RoutineScheduler& routines = _engine.Routines();
    for (const Ref<Component>& ref : components)
    {
        Component* c = ref.Get();
        // When the owner is being freed, DestroyObjectsNow deals with its components instead.
        if (c == nullptr || c->_destroyed || c->_owner->_freeing)
            continue;
        routines.StopAllOwnedBy(*c);
        // A component that never had OnCreate gets neither OnDisable nor OnDestroy.
        if (c->_created)
        {
            if (c->_enabled && c->_owner->_activeInHierarchy)
                c->OnDisable();
            c->OnDestroy();
        }
    }
    bool any = false;
    for (const Ref<Component>& ref : components)
    {
        Component* c = ref.Get();
        if (c == nullptr || c->_destroyed || c->_owner->_freeing)
            continue;
        c->_destroyed = true;
        any = true;
    }
    if (!any)
        return;
    PurgeDestroyedComponents();
    for (const Ref<Component>& ref : components)
    {
        Component* c = ref.Get();
        if (c == nullptr || !c->_destroyed)
            continue;
        // Erasing the owning pointer frees the component, which is why the purge had to come
        // first.
        auto& list = c->_owner->_components;
        list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
    }
}

// Takes whole subtrees. All OnDisable calls for the collected objects come before the first
// OnDestroy, and no memory is released until the callbacks, the unlinking and the purge are done.
void SceneManager::DestroyObjectsNow(std::vector<Ref<SceneObject>>& roots)
{
    auto& dying = BorrowScratch();
    for (const Ref<SceneObject>& ref : roots)
    {
        SceneObject* root = ref.Get();
        // With a parent and its child both queued, whichever comes second finds the child already
        // marked, here or in the visitor, so it is collected once.
        if (root == nullptr || root->_freeing)
            continue;
        root->VisitHierarchy(
            [&](SceneObject& o)
            {
                if (o._freeing)
                    return false;
                // Marked while collecting, before any callback. From here on CreateObject refuses
                // the object as a parent, CreateAndEnable leaves its components alone and Destroy
                // ignores it.
                o._freeing = true;
                dying.push_back(&o);
                return true;
            },
            true);
    }
    if (dying.empty())
    {
        ReturnScratch();
        return;
    }

    RoutineScheduler& routines = _engine.Routines();
    for (SceneObject* object : dying)
    {
        auto& components = object->_components;
        for (std::size_t i = 1; i < components.size(); ++i)
        {
            Component& c = *components[i];
            routines.StopAllOwnedBy(c);
            if (c._created && c._enabled && !c._destroyed && object->_activeInHierarchy)
                c.OnDisable();
        }
    }
    for (SceneObject* object : dying)
    {
        auto& components = object->_components;
        // Unlike in ActivateSubtree the size is read each round, so a component added by an
        // OnDestroy to an object still ahead is met too. It was not created, so it is only marked.
        for (std::size_t i = 1; i < components.size(); ++i)
        {
            Component& c = *components[i];
            if (c._created && !c._destroyed)
            {
                // Marked before the call, so a SetEnabled from inside OnDestroy changes the flag
                // without triggering OnEnable or OnDisable.
                c._destroyed = true;
                c.OnDestroy();
            }
            c._destroyed = true;
        }
    }

    // Anything an OnDestroy parented below a dying object is not part of
    // this pass: put it back at the root and let it go in the next one.
    for (SceneObject* object : dying)
    {
        auto& children = object->_transform->_children;
        for (std::size_t i = 0; i < children.size();)
        {
            SceneObject& child = children[i]->GetSceneObject();
            if (child._freeing)
            {
                ++i;
                continue;
            }
            // The index stays put after the erase, as the next child has moved into its place:
            // with B removed from [A, B, C] at index 1, C is now at 1.
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            child._transform->_parent = nullptr;
            child._scene->_roots.push_back(child._transform);
            Destroy(child);
        }
    }
    for (SceneObject* object : dying)
    {
        // Only the top of a dying subtree hangs in a list that outlives it; links further down go
        // away together with both ends.
        Transform* parent = object->_transform->_parent;
        if (parent == nullptr || !parent->GetSceneObject()._freeing)
            object->_transform->RemoveFromSiblings();
        // Catches components that an OnDestroy added to an object the callback loop had already
        // passed.
        for (auto& c : object->_components)
            c->_destroyed = true;
    }
    PurgeDestroyedComponents();

    // Keep creation order for the survivors; the dead wait in the graveyard
    // until the lists no longer point at them.
    std::size_t write = 0;
    // Survivors move forward over the gaps. With [A, B, C] and B dying, A stays, B goes to the
    // graveyard, C moves from 2 to 1, and the list is cut to 2.
    for (std::size_t read = 0; read < _objects.size(); ++read)
    {
        if (_objects[read]->_freeing)
            _graveyard.push_back(std::move(_objects[read]));
        else
        {
            if (write != read)
                _objects[write] = std::move(_objects[read]);
            ++write;
        }
    }
    _objects.resize(write);
    ReturnScratch();
    _graveyard.clear();
}

// Must run after _destroyed is set and before the memory goes. It shifts entries in place, so it
// must not run while RunStart or RunUpdates is indexing into these lists.
void SceneManager::PurgeDestroyedComponents()
{
    // Keeps the order of the rest: it is the update order.
    const auto dead = [](Component* c) { return c->_destroyed; };
    _updateList.erase(std::remove_if(_updateList.begin(), _updateList.end(), dead), _updateList.end());
    _lateUpdateList.erase(std::remove_if(_lateUpdateList.begin(), _lateUpdateList.end(), dead),
                          _lateUpdateList.end());
    _startQueue.erase(std::remove_if(_startQueue.begin(), _startQueue.end(), dead), _startQueue.end());
    _pendingCreate.erase(std::remove_if(_pendingCreate.begin(), _pendingCreate.end(), dead),
                         _pendingCreate.end());
}

void SceneManager::DestroyAll()
{
    // Freeing under a running Update would pull the list out from under it;
    // inside a frame everything goes at the frame's end instead.
    if (_inFrame || _destroying || _loading)
    {
        // Queuing the roots is enough, as DestroyObjectsNow collects everything below them.
        for (const auto& object : _objects)
            if (object->_transform->GetParent() == nullptr)
                Destroy(*object);
        return;
    }
    for (int pass = 0; pass < MaxDestructionPasses && !_objects.empty(); ++pass)
    {
        // Dropping the waiting requests loses nothing, since all objects are about to go anyway.
        _objectQueue.clear();
        _componentQueue.clear();
        // Walks all objects rather than one scene's roots, so the persistent ones go as well.
        for (const auto& object : _objects)
            if (object->_transform->GetParent() == nullptr)
                _objectQueue.emplace_back(object.get());
        _objectBatch.swap(_objectQueue);
        DestroyObjectsNow(_objectBatch);
        _objectBatch.clear();
    }
    _objectQueue.clear();
    _componentQueue.clear();
}

// ---------------------------------------------------------------- frame phases

void SceneManager::BecameLive(Component& component)
{
    // The flags prevent double entries. A component disabled and enabled again before the next
    // compaction is still listed and keeps its place in the update order; one compacted out in
    // between joins at the end.
    if (!component._inUpdateList && !component._noUpdate)
    {
        component._inUpdateList = true;
        _updateList.push_back(&component);
    }
    if (!component._inLateUpdateList && !component._noLateUpdate)
    {
        component._inLateUpdateList = true;
        _lateUpdateList.push_back(&component);
    }
    // Start runs once in a component's life, so one that has started is not queued when it is
    // enabled again.
    if (!component._started && !component._queuedForStart)
    {
        component._queuedForStart = true;
        _startQueue.push_back(&component);
    }
}

namespace
{
// Keeps the order of the live ones: it is the update order. A component whose
// type turned out to have nothing to do in the phase leaves for good.
template <typename Live>
void Compact(std::vector<Component*>& list, bool Component::*inList, bool Component::*nothingToDo, Live live)
{
    // Kept entries are written over dropped ones: if B of [A, B, C] is disabled, C lands at index
    // 1 and the size becomes 2. Clearing the flag of a dropped component lets BecameLive list it
    // again.
    std::size_t write = 0;
    for (Component* c : list)
    {
        if (!(c->*nothingToDo) && live(*c))
            list[write++] = c;
        else
            c->*inList = false;
    }
    list.resize(write);
}
} // namespace

void SceneManager::CompactUpdateList()
{
    const auto live = [](const Component& c)
    { return !c._destroyed && c._enabled && c._created && c._owner->_activeInHierarchy; };
    Compact(_updateList, &Component::_inUpdateList, &Component::_noUpdate, live);
    Compact(_lateUpdateList, &Component::_inLateUpdateList, &Component::_noLateUpdate, live);
}

void SceneManager::RunStart()
{
    if (RefuseNestedPhase("RunStart"))
        return;
    ++_iterating;
    // Components enabled by a Start wait for the next frame's Start phase.
    // One disabled again before its turn leaves the queue; enabling it later
    // queues it anew.
    const std::size_t count = _startQueue.size();
    // Reads by index because a Start that enables components appends to this vector and may
    // reallocate it.
    for (std::size_t i = 0; i < count; ++i)
    {
        Component* c = _startQueue[i];
        c->_queuedForStart = false;
        if (c->_destroyed || c->_started)
            continue;
        if (c->_created && c->_enabled && c->_owner->_activeInHierarchy)
        {
            // Set before the call, so that BecameLive reached from inside Start does not queue the
            // component again.
            c->_started = true;
            c->Start();
        }
    }
    // Removes just the entries handled. If the queue held 3 and the Start calls added 2, those 2
    // move to the front for the next frame.
    _startQueue.erase(_startQueue.begin(), _startQueue.begin() + static_cast<std::ptrdiff_t>(count));
    --_iterating;
}

void SceneManager::RunUpdates(const std::vector<Component*>& list, void (Component::*phase)())
{
    ++_iterating;
    // By index over the count at the start: components made during the phase
    // join next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Component* c = list[i];
        // A component enabled during the Start phase is listed but not started, so its first
        // Update waits until its Start has run. The default Update and LateUpdate set the flags
        // that make Compact drop the component.
        if (c->_started && c->_enabled && !c->_destroyed && c->_owner->_activeInHierarchy)
            (c->*phase)();
    }
    --_iterating;
}

void SceneManager::RunUpdate()
{
    if (RefuseNestedPhase("RunUpdate"))
        return;
    RunUpdates(_updateList, &Component::Update);
}

void SceneManager::RunLateUpdate()
{
    if (RefuseNestedPhase("RunLateUpdate"))
        return;
    RunUpdates(_lateUpdateList, &Component::LateUpdate);
    // Compaction waits until both loops are over, since shrinking a list during RunUpdates would
    // shift entries it has yet to visit.
    CompactUpdateList();
}

// ---------------------------------------------------------------- queries

SceneObject* SceneManager::Find(std::string_view name) const
{
    // Objects are kept in creation order, so among several matches the oldest active one is
    // returned.
    for (const auto& object : _objects)
        if (object->_activeInHierarchy && object->GetName() == name)
            return object.get();
    return nullptr;
}

SceneObject* SceneManager::FindWithTag(std::string_view tag) const
{
    for (const auto& object : _objects)
        if (object->_activeInHierarchy && object->CompareTag(tag))
            return object.get();
    return nullptr;
}

void SceneManager::FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) const
{
    // Matches are appended without clearing the list, so a reused one keeps its earlier entries.
    for (const auto& object : _objects)
        if (object->_activeInHierarchy && object->CompareTag(tag))
            out.push_back(object.get());
}

// ---------------------------------------------------------------- scenes

void SceneManager::SetSource(std::unique_ptr<SceneSource> source)
{
    _source = std::move(source);
}

int SceneManager::SceneCountInBuild() const
{
    return _source ? _source->SceneCount() : 0;
}

std::string SceneManager::SceneNameAt(int buildIndex) const
{
    if (!_source || buildIndex < 0 || buildIndex >= _source->SceneCount())
        return {};
    return _source->SceneNameAt(buildIndex);
}

int SceneManager::BuildIndexOf(const std::string& name) const
{
    // Without a source the count is 0, so the loop does not touch _source. If two entries share a
    // name, the lower index wins.
    const int count = SceneCountInBuild();
    for (int i = 0; i < count; ++i)
        if (_source->SceneNameAt(i) == name)
            return i;
    return -1;
}

SceneLoadOperation& SceneManager::LoadSceneAsync(const std::string& name)
{
    _operations.push_back(std::make_unique<SceneLoadOperation>());
    // Each operation has its own allocation, so the returned reference stays valid as _operations
    // grows.
    SceneLoadOperation& operation = *_operations.back();
    operation.sceneName = name;
    // The name is not checked yet; a wrong one is refused when the load runs. The frame number
    // holds the request back: one made in frame 100 runs in frame 101 at the earliest.
    _pendingLoads.push_back({&operation, _engine.time.frameCount});
    return operation;
}

// The operation comes back already done and failed, so a routine polling isDone does not wait on
// it.
SceneLoadOperation& SceneManager::RefuseIndex(int buildIndex)
{
    _operations.push_back(std::make_unique<SceneLoadOperation>());
    SceneLoadOperation& operation = *_operations.back();
    operation.error = fmt::format("build index {} is out of range (the build list has {} scenes)", buildIndex,
                                  SceneCountInBuild());
    operation.isDone = true;
    operation.progress = 1.0f;
    Log::Error("LoadScene: {}", operation.error);
    return operation;
}

SceneLoadOperation& SceneManager::LoadSceneAsync(int buildIndex)
{
    const std::string name = SceneNameAt(buildIndex);
    return name.empty() ? RefuseIndex(buildIndex) : LoadSceneAsync(name);
}

bool SceneManager::LoadScene(int buildIndex)
{
    const std::string name = SceneNameAt(buildIndex);
    if (name.empty())
    {
        RefuseIndex(buildIndex);
        return false;
    }
    return LoadScene(name);
}

bool SceneManager::LoadScene(const std::string& name)
{
    // A load tears the active scene down on the spot, so it is put off while a frame, another
    // load, a destruction pass or a creation batch is under way. True then means just that the
    // request was queued.
    if (_inFrame || _loading || _destroying || _batchDepth > 0 || _flushingBatch > 0)
    {
        LoadSceneAsync(name);
        return true;
    }
    _operations.push_back(std::make_unique<SceneLoadOperation>());
    SceneLoadOperation& operation = *_operations.back();
    operation.sceneName = name;
    return PerformLoad(operation);
}

void SceneManager::RunPendingLoad()
{
    // One load per frame, in the order asked; a load asked during this one
    // waits for the next frame.
    // A request made earlier in this same frame (by an input system) also
    // waits, so that a load never completes in the frame that asked for it.
    if (_pendingLoads.empty() || _pendingLoads.front().requestedInFrame >= _engine.time.frameCount ||
        RefuseNestedPhase("RunPendingLoad"))
        return;
    // The pointer is copied out and the entry erased before the load starts, because callbacks
    // during the load may append requests. Of two requests made in frame 7, one can run in frame 8
    // and the other in frame 9.
    SceneLoadOperation* operation = _pendingLoads.front().operation;
    _pendingLoads.erase(_pendingLoads.begin());
    PerformLoad(*operation);
}

bool SceneManager::PerformLoad(SceneLoadOperation& operation)
{
    auto refuse = [&](std::string error)
    {
        Log::Error("LoadScene \"{}\": {}", operation.sceneName, error);
        operation.error = std::move(error);
        operation.isDone = true;
        operation.progress = 1.0f;
        return false;
    };
    // A bad name must not cost the player the scene they are in, so nothing
    // is torn down before the name is known to be loadable.
    if (!_source)
        return refuse("no scene source is set");
    const int buildIndex = BuildIndexOf(operation.sceneName);
    if (buildIndex < 0)
        return refuse("there is no scene of that name in the build list");

    // While this is set, LoadScene and DestroyAll calls made by the callbacks below queue their
    // work instead of doing it at once.
    _loading = true;
    // Everything in the active scene goes, and anything already queued for
    // destruction with it; OnDestroy calls may add more, hence the passes.
    for (int pass = 0; pass < MaxDestructionPasses && _activeScene->RootCount() > 0; ++pass)
    {
        _objectBatch.clear();
        // The roots are copied into a batch because DestroyObjectsNow changes _roots as it goes.
        // Objects in the persistent scene are not touched.
        for (Transform* root : _activeScene->_roots)
            _objectBatch.emplace_back(&root->GetSceneObject());
        DestroyObjectsNow(_objectBatch);
        _objectBatch.clear();
    }
    if (_activeScene->RootCount() > 0)
        Log::Warning("LoadScene \"{}\": objects kept being created while the old scene was torn down",
                     operation.sceneName);

    // The leftovers (if any) move into the new scene rather than dangle.
    auto scene = std::make_unique<Scene>(operation.sceneName, buildIndex);
    // Replacing _activeScene frees the old Scene, so its roots and the scene pointers of any
    // remaining objects are switched over first.
    scene->_roots = std::move(_activeScene->_roots);
    for (const auto& object : _objects)
        if (object->_scene == _activeScene.get())
            object->_scene = scene.get();
    _activeScene = std::move(scene);
    ++_sceneLoads;

    bool built;
    {
        // The inner block closes the batch while _loading is still set. The new scene's OnCreate
        // and OnEnable calls run at that point, and a LoadScene made by one of them is queued.
        CreationBatch batch(*this);
        built = _source->BuildScene(operation.sceneName, _engine);
    }
    _loading = false;
    operation.isDone = true;
    operation.progress = 1.0f;
    operation.succeeded = built;
    // A failed build does not bring the old scene back; the new one stays active with whatever was
    // built.
    if (!built)
    {
        operation.error = "the scene source could not build it";
        Log::Error("LoadScene \"{}\": {}", operation.sceneName, operation.error);
    }
    return built;
}
} // namespace Engine
