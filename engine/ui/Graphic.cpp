/*
 * Gives a UI element what it draws and hit-tests with: its rectangle, plus the opacity and hit
 * blocking that AlphaGroup components on its own object and its ancestors impose.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine
{
UiSystem& Graphic::Ui() const
{
    if (!_ui)
        _ui = &UiSystem::Of(GetEngine());
    return *_ui;
}

RectTransform* Graphic::GetRect() const
{
    if (RectTransform* rect = _rect.Get())
        return rect;
    // Looked up again whenever the stored link is empty, so a RectTransform added later is still
    // found.
    _rect = GetSceneObject().GetComponent<RectTransform>();
    return _rect.Get();
}

float Graphic::EffectiveAlpha() const
{
    float alpha = color.w;
    // A zero count skips the walk up the parents. Otherwise alpha 0.5 under groups of 0.5 and 0.8
    // becomes 0.2.
    if (Ui().alphaGroups == 0)
        return alpha;
    for (const Transform* t = &GetTransform(); t; t = t->GetParent())
        if (const AlphaGroup* g = t->GetSceneObject().GetComponent<AlphaGroup>(); g && g->IsEnabled())
            alpha *= g->alpha;
    return alpha;
}

bool Graphic::BlocksRaycasts() const
{
    if (Ui().alphaGroups == 0)
        return true;
    // One enabled group that lets hits through decides for everything below it.
    for (const Transform* t = &GetTransform(); t; t = t->GetParent())
        if (const AlphaGroup* g = t->GetSceneObject().GetComponent<AlphaGroup>(); g && g->IsEnabled())
            if (!g->blocksRaycasts)
                return false;
    return true;
}

bool Graphic::Raycast(glm::vec2 screenPoint) const
{
    const RectTransform* rect = GetRect();
    return rect && rect->ContainsScreenPoint(screenPoint);
}
} // namespace Engine
