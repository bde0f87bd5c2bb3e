/*
 * Holds each scene object's local pose and works out world values on demand. A changed local value
 * goes through MarkDirty, which flags the subtree below it; the next world read runs UpdateWorld,
 * which brings the ancestors up to date first. World setters convert into the parent's space and
 * hand over to the local setters, so both share the same checks. The hierarchy is held twice, as a
 * parent pointer and as a place in a child or root list, and SetParent must change both together.
 */
#include "engine/scene/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
bool IsFinite(glm::vec3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(glm::quat q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Rotations are stored unit length; a zero or broken quaternion is refused.
bool NormalizeRotation(glm::quat& q)
{
    if (!IsFinite(q))
        return false;
    const float length = glm::length(q);
    if (length < 1e-6f)
        return false;
    q /= length;
    return true;
}

// Builds translation * rotation * scale: a point is scaled, then rotated, then moved. Scaling the
// first three columns does the same as multiplying by a scale matrix on the right. With scale 2,
// no rotation and position (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
glm::mat4 Trs(glm::vec3 position, glm::quat rotation, glm::vec3 scale)
{
    glm::mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

// A divisor of almost zero would give a huge or infinite scale, so the dividend comes back as it
// is: 2 / 4 gives 0.5, but 2 / 0 gives 2.
float SafeDivide(float a, float b)
{
    return std::fabs(b) < 1e-12f ? a : a / b;
}
} // namespace

Transform::~Transform() = default;

void Transform::MarkDirty()
{
    // Raised even when the flag is already set, so a cache comparing versions sees this change
    // too.
    ++_version;
    // A dirty transform always has dirty descendants (world values are only
    // ever cleaned from the root down), so an already dirty one needs no walk.
    if (_worldDirty)
        return;
    _worldDirty = true;
    for (Transform* child : _children)
        child->MarkDirty();
}

void Transform::UpdateWorld() const
{
    if (!_worldDirty)
        return;
    const glm::mat4 local = Trs(_localPosition, _localRotation, _localScale);
    if (_parent != nullptr)
    {
        // The matrix call must come first: it cleans the parent, and the two lines below read the
        // parent's cached fields directly.
        _localToWorld = _parent->LocalToWorldMatrix() * local;
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
        _lossyScale = _parent->_lossyScale * _localScale;
    }
    else
    {
        _localToWorld = local;
        _worldRotation = _localRotation;
        _lossyScale = _localScale;
    }
    _worldDirty = false;
}

void Transform::SetLocalPosition(glm::vec3 position)
{
    if (!IsFinite(position))
    {
        Log::Error("Transform '{}': ignored a non-finite position", GetSceneObject().GetName());
        return;
    }
    _localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(glm::quat rotation)
{
    if (!NormalizeRotation(rotation))
    {
        Log::Error("Transform '{}': ignored a zero or non-finite rotation", GetSceneObject().GetName());
        return;
    }
    _localRotation = rotation;
    MarkDirty();
}

void Transform::SetLocalScale(glm::vec3 scale)
{
    if (!IsFinite(scale))
    {
        Log::Error("Transform '{}': ignored a non-finite scale", GetSceneObject().GetName());
        return;
    }
    _localScale = scale;
    MarkDirty();
}

glm::vec3 Transform::GetLocalEulerAngles() const
{
    return Math::ToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees)
{
    SetLocalRotation(Math::Euler(degrees));
}

glm::vec3 Transform::GetPosition() const
{
    return glm::vec3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(glm::vec3 position)
{
    if (!IsFinite(position))
    {
        Log::Error("Transform '{}': ignored a non-finite position", GetSceneObject().GetName());
        return;
    }
    // SetLocalPosition checks the converted point again, so a non-finite result from a parent
    // matrix without an inverse is refused there.
    SetLocalPosition(_parent ? glm::vec3(_parent->WorldToLocalMatrix() * glm::vec4(position, 1.0f))
                             : position);
}

glm::quat Transform::GetRotation() const
{
    UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(glm::quat rotation)
{
    if (!NormalizeRotation(rotation))
    {
        Log::Error("Transform '{}': ignored a zero or non-finite rotation", GetSceneObject().GetName());
        return;
    }
    // World rotation is parent * local, so the parent's part is undone on the left. With the
    // parent turned 90 degrees about y and a target of 120 about y, the local turn is 30.
    SetLocalRotation(_parent ? glm::inverse(_parent->GetRotation()) * rotation : rotation);
}

glm::vec3 Transform::GetEulerAngles() const
{
    return Math::ToEuler(GetRotation());
}
void Transform::SetEulerAngles(glm::vec3 degrees)
{
    SetRotation(Math::Euler(degrees));
}

glm::vec3 Transform::GetLossyScale() const
{
    UpdateWorld();
    return _lossyScale;
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation)
{
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::Forward() const
{
    return GetRotation() * Math::Forward;
}
glm::vec3 Transform::Right() const
{
    return GetRotation() * Math::Right;
}
glm::vec3 Transform::Up() const
{
    return GetRotation() * Math::Up;
}

const glm::mat4& Transform::LocalToWorldMatrix() const
{
    if (_worldDirty)
    {
        if (_parent)
            _parent->UpdateWorld();
        UpdateWorld();
    }
    return _localToWorld;
}

glm::mat4 Transform::WorldToLocalMatrix() const
{
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const
{
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const
{
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 local) const
{
    return GetRotation() * local;
}
glm::vec3 Transform::InverseTransformDirection(glm::vec3 world) const
{
    return glm::inverse(GetRotation()) * world;
}

// The w of 0 drops the translation: with scale 2 and no rotation, (1, 0, 0) becomes (2, 0, 0)
// wherever the object stands.
glm::vec3 Transform::TransformVector(glm::vec3 local) const
{
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 0.0f));
}

// Self turns delta by the world rotation but does not scale it, so a step of length 1 stays 1 in
// world units.
void Transform::Translate(glm::vec3 delta, Space relativeTo)
{
    SetPosition(GetPosition() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space relativeTo)
{
    const glm::quat turn = Math::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes.
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * turn);
    else
        SetRotation(turn * GetRotation());
}

// Moves the object along a circle around point and turns it by the same angle. From (1, 0, 0), 180
// degrees about y around the origin leads to (-1, 0, 0).
void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees)
{
    const glm::quat turn = Math::AngleAxis(degrees, axis);
    SetPosition(point + turn * (GetPosition() - point));
    SetRotation(turn * GetRotation());
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp)
{
    const glm::vec3 direction = worldTarget - GetPosition();
    // Compares the squared length: a target nearer than about 1e-6 gives no usable direction, so
    // the rotation stays.
    if (glm::dot(direction, direction) < 1e-12f)
        return;
    SetRotation(Math::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, glm::vec3 worldUp)
{
    LookAt(target.GetPosition(), worldUp);
}

Transform& Transform::GetRoot()
{
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

// Gives the live list that holds this transform, chosen by the current _parent. Callers edit it in
// place, so removal has to run before _parent changes.
std::vector<Transform*>& Transform::Siblings() const
{
    if (_parent)
        return _parent->_children;
    return GetSceneObject()._scene->_roots;
}

void Transform::RemoveFromSiblings()
{
    auto& siblings = Siblings();
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
}

void Transform::InsertIntoSiblings(int index)
{
    auto& siblings = Siblings();
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == _parent)
        return;
    SceneObject& self = GetSceneObject();
    // A loop in the parent chain would keep GetRoot and UpdateWorld from ever ending.
    if (parent == this || (parent && parent->IsChildOf(*this)))
    {
        Log::Error("Transform '{}': cannot parent it to '{}', which is itself or below it", self.GetName(),
                   parent->GetSceneObject().GetName());
        return;
    }
    if (parent && parent->GetSceneObject()._freeing)
    {
        Log::Error("Transform '{}': cannot parent it to '{}', which is being destroyed", self.GetName(),
                   parent->GetSceneObject().GetName());
        return;
    }
    if (parent && &parent->GetSceneObject().GetEngine() != &self.GetEngine())
    {
        Log::Error("Transform '{}': cannot parent it to an object of another engine", self.GetName());
        return;
    }

    // Read while the old parent is still linked, as these values depend on it.
    const glm::vec3 worldPosition = GetPosition();
    const glm::quat worldRotation = GetRotation();
    const glm::vec3 worldScale = GetLossyScale();
    const bool wasActive = self._activeInHierarchy;

    RemoveFromSiblings();
    _parent = parent;
    SceneManager& scenes = self.GetEngine().Scenes();
    if (parent)
    {
        scenes.MoveToScene(self, *parent->GetSceneObject()._scene);
        parent->_children.push_back(this);
    }
    else
    {
        self._scene->_roots.push_back(this);
    }

    // Solves world = parent * local for each part, with the scale divided axis by axis. Without
    // worldPositionStays the local values are left alone, so the world pose follows the new
    // parent.
    if (worldPositionStays && parent)
    {
        _localPosition = glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(worldPosition, 1.0f));
        _localRotation = glm::normalize(glm::inverse(parent->GetRotation()) * worldRotation);
        const glm::vec3 parentScale = parent->GetLossyScale();
        _localScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)};
    }
    else if (worldPositionStays)
    {
        _localPosition = worldPosition;
        _localRotation = worldRotation;
        _localScale = worldScale;
    }
    _worldDirty = false; // force the walk: the whole subtree moved
    MarkDirty();

    // Only a real change of state triggers a walk, and it comes last, when links and local values
    // are already in place.
    const bool nowActive =
        self._activeSelf && (parent == nullptr || parent->GetSceneObject()._activeInHierarchy);
    if (wasActive && !nowActive)
        scenes.DeactivateSubtree(self);
    else if (!wasActive && nowActive)
        scenes.ActivateSubtree(self);
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount())
    {
        Log::Error("Transform '{}': child index {} is out of range (it has {})", GetSceneObject().GetName(),
                   index, GetChildCount());
        return nullptr;
    }
    return _children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const
{
    const auto& siblings = Siblings();
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

// The index counts places after removal: with A, B, C, moving A to 1 first leaves B, C and then
// gives B, A, C.
void Transform::SetSiblingIndex(int index)
{
    RemoveFromSiblings();
    InsertIntoSiblings(index);
}

void Transform::SetAsLastSibling()
{
    // The size still counts this transform, so it is one too high after the removal, and
    // InsertIntoSiblings clamps it: with three siblings, 3 becomes 2.
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

// Goes down one level per name and takes the first child that matches; a later child of the same
// name is not tried if the rest of the path fails.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    bool any = false;
    while (!path.empty())
    {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "Rig//Hips" equals "Rig/Hips", while "/" matches no name at
        // all and gives null.
        if (name.empty())
            continue;
        const Transform* next = nullptr;
        for (const Transform* child : current->_children)
            if (child->GetSceneObject().GetName() == name)
            {
                next = child;
                break;
            }
        if (next == nullptr)
            return nullptr;
        current = next;
        any = true;
    }
    return any ? const_cast<Transform*>(current) : nullptr;
}

// The walk starts at this transform itself, so it counts as its own child.
bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor)
            return true;
    return false;
}
} // namespace Engine
