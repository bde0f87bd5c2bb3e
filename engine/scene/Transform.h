#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace Engine
{
enum class Space
{
    World,
    Self,
};

// Position, rotation and scale of a scene object, local to its parent, and
// its place in the hierarchy. Every SceneObject has exactly one, as its first
// component. World values are derived from the parent chain and cached.
class Transform final : public Component
{
public:
    Transform() = default;
    ~Transform() override;

    glm::vec3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(glm::vec3 position);
    glm::quat GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(glm::vec3 scale);
    // Local Euler angles in degrees, read back in [0, 360).
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 GetPosition() const;
    void SetPosition(glm::vec3 position);
    glm::quat GetRotation() const;
    void SetRotation(glm::quat rotation);
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    // World scale, ignoring shear.
    glm::vec3 GetLossyScale() const;
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);

    glm::vec3 Forward() const; // world +z
    glm::vec3 Right() const;   // world +x
    glm::vec3 Up() const;      // world +y

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const; // rotation only
    glm::vec3 InverseTransformDirection(glm::vec3 world) const;
    glm::vec3 TransformVector(glm::vec3 local) const; // rotation and scale

    void Translate(glm::vec3 delta, Space relativeTo = Space::Self);
    void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    // Turns so that forward points at the target, keeping `up` as the up hint.
    void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0, 1, 0});
    void LookAt(const Transform& target, glm::vec3 worldUp = {0, 1, 0});

    Transform* GetParent() const { return _parent; }
    Transform& GetRoot();
    // worldPositionStays keeps the world pose; otherwise the local values stay.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& GetChildren() const { return _children; }
    int GetChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Child by name, or by a path of names separated by '/' ("Rig/Hips/Head").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    // Changes whenever this transform's world pose may have changed (its own
    // local values, its parent, or any ancestor moving); lets caches
    // (colliders, renderers) notice movement cheaply.
    std::uint32_t GetVersion() const { return _version; }

private:
    friend class SceneManager;
    void MarkDirty();
    void UpdateWorld() const;
    void RemoveFromSiblings();
    void InsertIntoSiblings(int index);
    std::vector<Transform*>& Siblings() const;

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _lossyScale{1.0f};
    mutable bool _worldDirty = true;
    std::uint32_t _version = 0;
};
} // namespace Engine

// Templates of SceneObject and Component that need both classes complete.
namespace Engine
{

template <typename F> void SceneObject::VisitHierarchy(F&& visit, bool includeInactive) const
{
    if (!includeInactive && !_activeSelf)
        return;
    if (!visit(const_cast<SceneObject&>(*this)))
        return;
    for (Transform* child : _transform->GetChildren())
        child->GetSceneObject().VisitHierarchy(visit, includeInactive);
}

template <typename T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const
{
    if (!includeInactive && !IsActiveInHierarchy())
        return;
    VisitHierarchy(
        [&](SceneObject& o)
        {
            o.GetComponents(out);
            return true;
        },
        includeInactive);
}

template <typename T> T* SceneObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !IsActiveInHierarchy())
        return nullptr;
    T* found = nullptr;
    VisitHierarchy(
        [&](SceneObject& o)
        {
            if (!found)
                found = o.GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <typename T> T* SceneObject::GetComponentInParent() const
{
    for (const Transform* t = _transform; t; t = t->GetParent())
        if (T* c = t->GetSceneObject().GetComponent<T>())
            return c;
    return nullptr;
}

template <typename T> T* Component::GetComponent() const
{
    return _owner->GetComponent<T>();
}
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return _owner->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const
{
    return _owner->GetComponentInParent<T>();
}
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return _owner->GetComponentsInChildren<T>(includeInactive);
}
} // namespace Engine
