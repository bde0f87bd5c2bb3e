#pragma once

#include "engine/core/Ref.h"
#include "game/ui/framework/AnimatedView.h"
#include "game/ui/framework/ISortableView.h"

#include <string_view>

namespace Engine
{
class RectTransform;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace Module::Ui
{
// A full-screen panel the screen manager creates from its template when it
// is shown and destroys once hidden. A screen names itself by its key,
// subscribes its buttons once its show animation has started and drops them
// when an animated hide begins; the sorter stacks it by showing order.
class AnimatedScreen : public AnimatedView, public ISortableView
{
public:
    static void Describe(Engine::TypeBuilder<AnimatedScreen>& type);

    std::string_view ShowKey() const override;
    std::string_view HideKey() const override;
    void Show() override;
    void Hide() override;
    using AnimatedView::Hide;
    void SetData(std::any value) override;
    void OnDataSet(const std::any& value) override = 0;
    void Initialize() override;
    void Deinitialize() override;

    SortableViewType SortableType() const override { return SortableViewType::Screen; }
    int SortingOrder() const override { return _sortingOrder; }
    void SetSortingOrder(int order) override { _sortingOrder = order; }
    float PositionZ() const override { return _positionZ; }
    void SetPositionZ(float z) override { _positionZ = z; }
    void ApplySortableSettings() override;

    virtual std::string_view ScreenKey() const = 0;
    virtual void InitializeButtons() = 0;
    virtual void DeinitializeButtons() = 0;

    // The screen's rectangle, found on first use.
    Engine::RectTransform* Rect();

private:
    Engine::Ref<Engine::RectTransform> _rect;
    int _sortingOrder = 0;
    float _positionZ = 0.0f;
};
} // namespace Module::Ui
