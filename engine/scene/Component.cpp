/*
 * Answers a component's questions by asking the object it sits on, and turns a change of the
 * enabled flag into OnEnable or OnDisable once the component has been created.
 */
#include "engine/scene/Component.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine
{
Engine& Component::GetEngine() const
{
    return _owner->GetEngine();
}
const Time& Component::GetTime() const
{
    return _owner->GetEngine().time;
}

const std::string& Component::GetName() const
{
    return _owner->GetName();
}

bool Component::CompareTag(std::string_view tag) const
{
    return _owner->CompareTag(tag);
}

bool Component::IsActiveAndEnabled() const
{
    return _owner && _enabled && _owner->IsActiveInHierarchy();
}

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    // Before OnCreate (or once being freed) the flag is all there is; the
    // calls come at creation.
    if (_owner == nullptr || !_created || _destroyed || !_owner->IsActiveInHierarchy())
        return;
    if (enabled)
    {
        // Listed before OnEnable, so the component is already on the phase lists if that callback
        // disables it again; the loops test the flag before they call it.
        _owner->GetEngine().Scenes().BecameLive(*this);
        OnEnable();
    }
    else
        OnDisable();
}
} // namespace Engine
