#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{
RectTransform* Graphic::GetRect() const
{
    return GetSceneObject().GetComponent<RectTransform>();
}

float Graphic::EffectiveAlpha() const
{
    float alpha = color.w;
    for (const Transform* t = &GetTransform(); t; t = t->GetParent())
        if (const AlphaGroup* g = t->GetSceneObject().GetComponent<AlphaGroup>(); g && g->IsEnabled())
            alpha *= g->alpha;
    return alpha;
}

bool Graphic::BlocksRaycasts() const
{
    for (const Transform* t = &GetTransform(); t; t = t->GetParent())
        if (const AlphaGroup* g = t->GetSceneObject().GetComponent<AlphaGroup>(); g && g->IsEnabled())
            if (!g->blocksRaycasts)
                return false;
    return true;
}

bool Graphic::Raycast(glm::vec2 screenPoint) const
{
    const RectTransform* rect = GetRect();
    return rect && rect->GetScreenRect().Contains(screenPoint);
}
} // namespace Engine
