#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Engine;
class SceneObject;
class Transform;
class Collider;
struct Collision;
struct PointerEvent;
struct Time;
class Routine;
class RoutineHandle;

// Behaviour attached to one scene object. The engine calls the lifecycle
// methods below; see docs/ARCHITECTURE.md for when each one runs.
class Component : public Object
{
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& GetSceneObject() const { return *_owner; }
    // Held here rather than read through the object: bone and collider loops
    // ask for it thousands of times a frame.
    Transform& GetTransform() const { return *_transform; }
    Engine& GetEngine() const;
    const Time& GetTime() const;

    // Its object's name and tag, as contact and pointer handlers ask of the other side.
    const std::string& GetName() const;
    bool CompareTag(std::string_view tag) const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Routines belong to the component that started them: they stop when the
    // object is deactivated or destroyed, and never resume after that.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Lifecycle. The default Update and LateUpdate note that the type has
    // nothing to do in that phase, so the scene drops the component from the
    // phase's list: a component that never updates costs a frame nothing.
    virtual void OnCreate() {}
    virtual void Start() {}
    virtual void Update() { _noUpdate = true; }
    virtual void LateUpdate() { _noLateUpdate = true; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics contacts, delivered after each fixed step.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // UI pointer events from the event system.
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    virtual void OnPointerEnter(const PointerEvent& /*event*/) {}
    virtual void OnPointerExit(const PointerEvent& /*event*/) {}
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    // A press that began on another object ended over this one: the pressed
    // object gets the up, this one gets the drop.
    virtual void OnDrop(const PointerEvent& /*event*/) {}

    // Name of the concrete type as content writes it ("Weapon", "BotHealth").
    // Set by the component registry; empty for unregistered types.
    std::string_view TypeName() const { return _typeName; }

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class Transform;
    friend class ComponentRegistry;

    SceneObject* _owner = nullptr;
    Transform* _transform = nullptr; // its object's
    std::string_view _typeName;
    bool _enabled = true;
    bool _created = false; // OnCreate has run
    bool _started = false; // Start has run
    bool _queuedForStart = false;
    bool _inUpdateList = false;
    bool _inLateUpdateList = false;
    bool _noUpdate = false;       // the type keeps the default Update
    bool _noLateUpdate = false;   // the type keeps the default LateUpdate
    bool _destroyPending = false; // Destroy was called on this component
    bool _destroyed = false;      // being freed; no more callbacks
};
} // namespace Engine

#include "engine/scene/SceneObject.h"
