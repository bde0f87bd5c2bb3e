/*
 * Lays out child rectangles in sibling order, left to right and top to bottom. Arrange counts the
 * children first, because the row count and the centring depend on the total, then walks them
 * again to write each rectangle; both passes must skip the same children. LateUpdate repeats this,
 * so positions set elsewhere on those children are overwritten.
 */
#include "engine/ui/GridLayout.h"

#include "engine/content/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine
{
void GridLayout::Describe(TypeBuilder<GridLayout>& type)
{
    type.Name("GridLayout")
        .Field("cellSize", &GridLayout::cellSize)
        .Field("spacing", &GridLayout::spacing)
        .Field("columns", &GridLayout::columns);
}

void GridLayout::LateUpdate()
{
    Arrange();
}

void GridLayout::Arrange()
{
    int count = 0;
    for (const Transform* child : GetTransform().GetChildren())
        if (child->GetSceneObject().IsActiveSelf() && child->GetSceneObject().GetComponent<RectTransform>())
            ++count;
    if (count == 0)
        return;
    const int perRow = columns > 0 ? std::min(columns, count) : count;
    // Rounds up: 5 cells at 3 per row give (5 + 2) / 3 = 2 rows.
    const int rows = (count + perRow - 1) / perRow;
    const glm::vec2 step = cellSize + spacing;
    int index = 0;
    for (Transform* child : GetTransform().GetChildren())
    {
        SceneObject& object = child->GetSceneObject();
        auto* rect = object.GetComponent<RectTransform>();
        if (!object.IsActiveSelf() || !rect)
            continue;
        const int row = index / perRow;
        const int column = index % perRow;
        // The last row may be short; it is centred on its own.
        const int inRow = row == rows - 1 ? count - row * perRow : perRow;
        rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.5f);
        rect->sizeDelta = cellSize;
        // Offsets run from the parent's centre: with a step of 110, a last row of two cells sits
        // at -55 and 55.
        rect->anchoredPosition = {(static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) *
                                      step.x,
                                  (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * step.y};
        ++index;
    }
}
} // namespace Engine
