/*
 * Keeps an engine-wide count of enabled groups, so the interaction check can skip its climb
 * through the parents when there are none.
 */
#include "engine/ui/AlphaGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiSystem.h"

namespace Engine
{
void AlphaGroup::OnEnable()
{
    ++UiSystem::Of(GetEngine()).alphaGroups;
}

void AlphaGroup::OnDisable()
{
    --UiSystem::Of(GetEngine()).alphaGroups;
}

bool AlphaGroup::AllowsInteraction(const Component& c)
{
    if (UiSystem::Of(c.GetEngine()).alphaGroups == 0)
        return true;
    // The climb starts at the component's own object, so a group there counts too.
    for (const Transform* t = &c.GetTransform(); t; t = t->GetParent())
        if (const AlphaGroup* g = t->GetSceneObject().GetComponent<AlphaGroup>(); g && g->IsEnabled())
            if (!g->interactable)
                return false;
    return true;
}
} // namespace Engine
