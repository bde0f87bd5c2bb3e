#pragma once

#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

namespace Engine
{
class Engine;
class SceneObject;
class Transform;

// Builds a tree from a content template under parent (the scene root when
// null). OnCreate of the new components has run when it returns, if the new
// root is active in the hierarchy.
SceneObject* Instantiate(Engine& engine, const Template& source, Transform* parent = nullptr);
SceneObject* Instantiate(const Template& source, Transform& parent);

// Deep-copies a live tree through the type registry. A reference that
// pointed into the source tree points at the matching part of the copy; one
// that pointed outside keeps its target. Components of unregistered types
// are not copied (a warning says which).
SceneObject* Instantiate(const SceneObject& source, Transform* parent = nullptr);

// Copies the object that carries `component` (with its children) and
// returns the copy of `component` in the new tree.
Component* InstantiateComponent(const Component& component, Transform* parent);
template <typename T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& component, Transform* parent = nullptr)
{
    return static_cast<T*>(InstantiateComponent(component, parent));
}

// A template whose root carries a T: returns the new root's T.
template <typename T>
T* Instantiate(Engine& engine, const TemplateRef<T>& source, Transform* parent = nullptr)
{
    if (!source.asset)
        return nullptr;
    SceneObject* root = Instantiate(engine, *source.asset, parent);
    return root ? root->template GetComponent<T>() : nullptr;
}
} // namespace Engine
