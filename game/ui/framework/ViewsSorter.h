#pragma once

#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Component;
}

namespace Module::Ui
{
class ISortableView;

// Stacks the shown views in showing order: the view at index i gets
// sorting order 10 * (i + 1) and depth -10 * (i + 1), so the latest is drawn
// on top and nearest the UI camera.
class ViewsSorter
{
public:
    static constexpr int OffsetZ = 10;
    static constexpr int OrderOffset = 10;
    static constexpr int OffsetZDirection = -1;

    static void Initialize();
    static void OnViewShowed(ISortableView& view);
    static void OnViewHidden(ISortableView& view);
    static void SortViews();

    static int GetSortingOrder(int n) { return OrderOffset * n; }
    static float GetPositionZ(int n) { return static_cast<float>(OffsetZ * OffsetZDirection * n); }

    // The stacked views, bottom first; each is a component.
    static const std::vector<Engine::Ref<Engine::Component>>& Views() { return views; }

    inline static std::vector<Engine::Ref<Engine::Component>> views;
};
} // namespace Module::Ui
