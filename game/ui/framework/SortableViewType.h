#pragma once

namespace Module::Ui
{
// What kind of layer a stacked view is.
enum class SortableViewType
{
    None = 0,
    Screen = 1,
    TransitionView = 2,
};
} // namespace Module::Ui
