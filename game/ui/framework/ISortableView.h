#pragma once

#include "game/ui/framework/SortableViewType.h"

namespace Module::Ui
{
// Anything the views sorter stacks: it is handed a sorting order and a depth
// and applies them to itself.
class ISortableView
{
public:
    virtual ~ISortableView() = default;

    virtual SortableViewType SortableType() const = 0;
    virtual int SortingOrder() const = 0;
    virtual void SetSortingOrder(int order) = 0;
    virtual float PositionZ() const = 0;
    virtual void SetPositionZ(float z) = 0;
    virtual void ApplySortableSettings() = 0;
};
} // namespace Module::Ui
