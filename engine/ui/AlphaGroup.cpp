#include "engine/ui/AlphaGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine
{
bool AlphaGroup::AllowsInteraction(const Component& c)
{
    for (const Transform* t = &c.GetTransform(); t; t = t->GetParent())
        if (const AlphaGroup* g = t->GetSceneObject().GetComponent<AlphaGroup>(); g && g->IsEnabled())
            if (!g->interactable)
                return false;
    return true;
}
} // namespace Engine
