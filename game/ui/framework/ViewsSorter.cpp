/*
 * Keeps the shown views in a static list, bottom first, and derives each one's order and depth
 * from its position there. Showing appends and hiding erases, after which SortViews renumbers the
 * whole stack.
 */
#include "game/ui/framework/ViewsSorter.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "game/ui/framework/ISortableView.h"

#include <algorithm>

namespace Module::Ui
{
void ViewsSorter::Initialize()
{
    views.clear();
}

void ViewsSorter::OnViewShowed(ISortableView& view)
{
    // The list holds component references, which turn empty when their object is destroyed, so the
    // interface is cast across to its component.
    auto* component = dynamic_cast<Engine::Component*>(&view);
    if (!component)
    {
        Engine::Log::Warning("[Module.Ui] Only components can be stacked; the view was not sorted");
        return;
    }
    views.emplace_back(component);
    SortViews();
}

void ViewsSorter::OnViewHidden(ISortableView& view)
{
    if (auto* component = dynamic_cast<Engine::Component*>(&view))
        std::erase(views, Engine::Ref<Engine::Component>(component));
    SortViews();
}

void ViewsSorter::SortViews()
{
    // Dead entries go before numbering so they leave no gap: if the second of three views is gone,
    // the third moves from order 30 and depth -30 to 20 and -20.
    std::erase_if(views, [](const Engine::Ref<Engine::Component>& view) { return !view; });
    for (std::size_t i = 0; i < views.size(); ++i)
    {
        auto* view = dynamic_cast<ISortableView*>(views[i].Get());
        if (!view)
            continue;
        const int n = static_cast<int>(i) + 1;
        view->SetSortingOrder(GetSortingOrder(n));
        view->SetPositionZ(GetPositionZ(n));
        view->ApplySortableSettings();
    }
}
} // namespace Module::Ui
