/*
 * Keeps a scene object's own state and hands whatever affects the wider scene to the engine's
 * SceneManager. Activation changes, moves between scenes and newly attached components are checked
 * and recorded here first, then passed on to the manager. Questions about ancestors are answered
 * through the Transform's parent chain, so _transform must be set before these methods run.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace Engine
{
SceneObject::SceneObject(Engine& engine, Scene* scene, std::string name)
    : _name(std::move(name)), _engine(&engine), _scene(scene)
{
}

// Popping from the back fixes the order, which std::vector's own destructor leaves unspecified.
SceneObject::~SceneObject()
{
    // Later components may refer to earlier ones; the Transform goes last.
    while (!_components.empty())
        _components.pop_back();
}

void SceneObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31)
    {
        Log::Error("SceneObject '{}': layer {} is out of range 0..31", _name, layer);
        return;
    }
    _layer = layer;
}

// Destroy marks only the object it was called on, so a pending ancestor is found by walking up to
// the root.
bool SceneObject::IsDestroyPending() const
{
    for (const Transform* t = _transform; t; t = t->GetParent())
        if (t->GetSceneObject()._destroyPending)
            return true;
    return false;
}

void SceneObject::SetActive(bool active)
{
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    const Transform* parent = _transform->GetParent();
    const bool parentActive = parent == nullptr || parent->GetSceneObject()._activeInHierarchy;
    // Under an inactive parent the object is inactive in the hierarchy whichever way its own flag
    // goes, so only the flag changes and no callbacks run.
    if (!parentActive)
        return;
    if (active)
        _engine->Scenes().ActivateSubtree(*this);
    else
        _engine->Scenes().DeactivateSubtree(*this);
}

void SceneObject::SetSurvivesSceneLoad(bool survives)
{
    if (_transform->GetParent() != nullptr)
    {
        Log::Warning("SceneObject '{}': only root objects can survive scene loads", _name);
        return;
    }
    SceneManager& scenes = _engine->Scenes();
    scenes.MoveToScene(*this, survives ? scenes.GetPersistentScene() : scenes.GetActiveScene());
}

bool SceneObject::SurvivesSceneLoad() const
{
    return _scene == &_engine->Scenes().GetPersistentScene();
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component)
{
    if (!component)
    {
        Log::Error("SceneObject '{}': AttachComponent was given no component", _name);
        return nullptr;
    }
    if (component->_owner != nullptr)
    {
        Log::Error("SceneObject '{}': the component already belongs to '{}'", _name,
                   component->_owner->_name);
        return nullptr;
    }
    if (dynamic_cast<Transform*>(component.get()) != nullptr)
    {
        Log::Error("SceneObject '{}': an object has exactly one Transform; another cannot be added", _name);
        return nullptr;
    }
    Component* raw = component.get();
    raw->_owner = this;
    raw->_transform = _transform;
    _components.push_back(std::move(component));
    // Registering can run OnCreate at once, so owner, transform and list entry must already be in
    // place.
    _engine->Scenes().Register(*raw);
    return raw;
}
} // namespace Engine
